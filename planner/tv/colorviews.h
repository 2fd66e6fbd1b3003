// The coloured text views of the dialogs: light green column headings, yellow values, and
// the label drawn in the colours of the dialog's buttons clusters.
#pragma once

#include <final/final.h>

#include "bounds.h"

class TBGreenStaticText : public finalcut::FLabel {
 public:
  TBGreenStaticText(finalcut::FWidget* owner, const TRect& bounds, const char* text);

 protected:
  void resetColors() override;
};

class TYellowStaticText : public finalcut::FLabel {
 public:
  // `palette` names the dialog palette entry; the first instance's choice is the one shown.
  TYellowStaticText(finalcut::FWidget* owner, const TRect& bounds, const char* text,
                    const char* palette);

 protected:
  void resetColors() override;

 private:
  char paletteEntry_;
};

class TCyanLabel : public finalcut::FLabel {
 public:
  TCyanLabel(finalcut::FWidget* owner, const TRect& bounds, const char* text,
             finalcut::FWidget* link);

 protected:
  void resetColors() override;
};
