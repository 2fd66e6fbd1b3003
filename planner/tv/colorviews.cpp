/*
 * Builds labels that lay their own colours over the library's. Each constructor places the control
 * and then calls resetColors(), and each override runs the base version first, so that its own
 * colours are the ones left standing.
 */
#include "colorviews.h"

#include "tvadapt.h"

using finalcut::FColor;

namespace {
// The dialog palette entries the planner uses, as colours on the grey dialog.
FColor EntryColor(char entry) {
  switch (entry) {
    case 3: return FColor::LightGreen;   // frame icons
    case 9: return FColor::Yellow;       // label shortcut
    // Entries other than 3 and 9 come out black.
    default: return FColor::Black;
  }
}
}  // namespace

TBGreenStaticText::TBGreenStaticText(finalcut::FWidget* owner, const TRect& bounds,
                                     const char* text)
    : finalcut::FLabel(finalcut::FString{text}, owner) {
  PlaceControl(this, bounds);
  // While the base constructor runs, a virtual call cannot reach this override, so the colour is
  // set here.
  resetColors();
}

void TBGreenStaticText::resetColors() {
  finalcut::FLabel::resetColors();
  setForegroundColor(EntryColor(3));
}

TYellowStaticText::TYellowStaticText(finalcut::FWidget* owner, const TRect& bounds,
                                     const char* text, const char* palette)
    : finalcut::FLabel(finalcut::FString{text}, owner), paletteEntry_(palette ? palette[0] : 9) {
  PlaceControl(this, bounds);
  // paletteEntry_ must be set by now: the first call in the program fixes the shared entry for
  // every later instance.
  resetColors();
}

void TYellowStaticText::resetColors() {
  // One shared palette, built from the first instance that asks.
  static const char shared = paletteEntry_;
  finalcut::FLabel::resetColors();
  setForegroundColor(EntryColor(shared));
}

TCyanLabel::TCyanLabel(finalcut::FWidget* owner, const TRect& bounds, const char* text,
                       finalcut::FWidget* link)
    : finalcut::FLabel(HotkeyText(text), owner) {
  PlaceControl(this, bounds);
  if (link) setAccelWidget(link);
  resetColors();
}

void TCyanLabel::resetColors() {
  finalcut::FLabel::resetColors();
  setForegroundColor(FColor::Black);
  setBackgroundColor(FColor::Cyan);
}
