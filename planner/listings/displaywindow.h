// The list window: a movable, resizable window with scroll bars whose interior formats the
// visible rows of a list record when it draws.
#pragma once

#include <memory>
#include <string>

#include <final/final.h>

#include "displayparms.h"
#include "tvadapt.h"

class TInterior : public finalcut::FWidget {
 public:
  TInterior(finalcut::FWidget* window, finalcut::FScrollbar* hScrollBar,
            finalcut::FScrollbar* vScrollBar, DISPLAYPARMS* parms);

  // The part of a line this view shows at its horizontal scroll position.
  virtual std::string ScrollStr(const std::string& Line) const;
  void ScrollTo(int x, int y);
  int DeltaX() const { return dx_; }
  int DeltaY() const { return dy_; }
  void Resized();

 protected:
  void draw() override;
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onWheel(finalcut::FWheelEvent* ev) override;
  void onMouseDown(finalcut::FMouseEvent* ev) override;

 private:
  void BarChanged(finalcut::FScrollbar* bar, bool vertical);
  int Width() const { return static_cast<int>(getWidth()); }
  int Height() const { return static_cast<int>(getHeight()); }

  DISPLAYPARMS* DisplayParms;
  finalcut::FScrollbar* hBar_;
  finalcut::FScrollbar* vBar_;
  int dx_ = 0, dy_ = 0;
};

class TDisplayWindow : public finalcut::FDialog, public THelpCtx {
 public:
  TDisplayWindow(const TRect& bounds, const char* title, int number, DISPLAYPARMS* parms);
  ~TDisplayWindow() override;
  virtual void MakeInterior(DISPLAYPARMS* parms);
  DISPLAYPARMS* Parms() const { return DisplayParms.get(); }
  TInterior* Interior() const { return interior_; }

 protected:
  void adjustSize() override;
  void draw() override;
  void onKeyPress(finalcut::FKeyEvent* ev) override;

 private:
  void LayOut();
  std::unique_ptr<DISPLAYPARMS> DisplayParms;
  finalcut::FScrollbar* hBar_ = nullptr;
  finalcut::FScrollbar* vBar_ = nullptr;
  TInterior* interior_ = nullptr;
};

// How wide a list window opens: 80 columns, as the game's own listings are laid out, or as
// wide as the terminal (never narrower than 80), for listings whose lines run longer.
enum class ListWidth { Classic, Terminal };

// Opens a list window on the desktop with the next window number; the window owns the record.
void OpenListWindow(DISPLAYPARMS* list, int height, const char* title, int helpCtx,
                    ListWidth width = ListWidth::Classic);
