/*
 * Shows a list record in a desktop window with a scrolling interior and two scroll bars.
 * OpenListWindow creates the window, whose constructor places it and then builds the bars and the
 * interior. Keys, wheel and bars all end in ScrollTo, which clamps the position, updates both bars
 * and redraws. Drawing asks ItemLine for the visible rows alone, so no text is kept between draws.
 * The window owns the record while the interior just points at it, which fixes the order of
 * destruction.
 */
#include "displaywindow.h"

#include "plannerstate.h"

#include <algorithm>


using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FSize;

namespace {
// The scroller's normal colour is yellow on blue; headings are that colour minus 4.
constexpr int NormalAttr = 0x1E;
// The result is 0x1A: low four bits 10, light green, on high four bits 1, blue. draw splits the
// value this way.
constexpr int HeadingAttr = NormalAttr - 4;

finalcut::FColor PcColor(int c) {
  static const finalcut::FColor map[16] = {
      finalcut::FColor::Black,      finalcut::FColor::Blue,         finalcut::FColor::Green,
      finalcut::FColor::Cyan,       finalcut::FColor::Red,          finalcut::FColor::Magenta,
      finalcut::FColor::Brown,      finalcut::FColor::LightGray,    finalcut::FColor::DarkGray,
      finalcut::FColor::LightBlue,  finalcut::FColor::LightGreen,   finalcut::FColor::LightCyan,
      finalcut::FColor::LightRed,   finalcut::FColor::LightMagenta, finalcut::FColor::Yellow,
      finalcut::FColor::White};
  // The mask keeps the index inside the 16 entries for any value passed.
  return map[c & 15];
}
}  // namespace

TInterior::TInterior(finalcut::FWidget* window, finalcut::FScrollbar* hScrollBar,
                     finalcut::FScrollbar* vScrollBar, DISPLAYPARMS* parms)
    : finalcut::FWidget(window), DisplayParms(parms), hBar_(hScrollBar), vBar_(vScrollBar) {
  setFocusable(true);
  hBar_->addCallback("change-value", [this] { BarChanged(hBar_, false); });
  vBar_->addCallback("change-value", [this] { BarChanged(vBar_, true); });
}

std::string TInterior::ScrollStr(const std::string& Line) const {
  // The leading :: is needed: without it the name would find this member instead of the free
  // function.
  return ::ScrollStr(Line, dx_, Width());
}

// Callers may pass any position, as both axes are clamped here. With an interior of 78 by 21 and
// 30 items, maxX is 133 - 78 = 55 and maxY is 32 - 21 = 11. When everything fits, the limit is 0.
void TInterior::ScrollTo(int x, int y) {
  const int maxX = std::max(0, ScrollColumns - Width());
  const int maxY = std::max(0, ScrollRows(*DisplayParms) - Height());
  dx_ = std::clamp(x, 0, maxX);
  dy_ = std::clamp(y, 0, maxY);
  hBar_->setRange(0, maxX);
  hBar_->setPageSize(Width(), ScrollColumns);
  hBar_->setValue(dx_);
  vBar_->setRange(0, maxY);
  vBar_->setPageSize(Height(), ScrollRows(*DisplayParms));
  vBar_->setValue(dy_);
  hBar_->redraw();
  vBar_->redraw();
  redraw();
}

// A larger view has smaller limits, so the old position is clamped again and the bars get their
// new ranges.
void TInterior::Resized() { ScrollTo(dx_, dy_); }

// Steps, pages and wheel turns count from the interior's own position; a jump alone takes the
// bar's value. ScrollTo then writes the clamped result back to the bar.
void TInterior::BarChanged(finalcut::FScrollbar* bar, bool vertical) {
  const int page = vertical ? Height() : Width();
  int pos = vertical ? dy_ : dx_;
  switch (bar->getScrollType()) {
    case finalcut::FScrollbar::ScrollType::Jump: pos = bar->getValue(); break;
    case finalcut::FScrollbar::ScrollType::StepBackward: --pos; break;
    case finalcut::FScrollbar::ScrollType::StepForward: ++pos; break;
    case finalcut::FScrollbar::ScrollType::PageBackward: pos -= page; break;
    case finalcut::FScrollbar::ScrollType::PageForward: pos += page; break;
    case finalcut::FScrollbar::ScrollType::WheelUp: pos -= 3; break;
    case finalcut::FScrollbar::ScrollType::WheelDown: pos += 3; break;
    default: return;
  }
  if (vertical)
    ScrollTo(dx_, pos);
  else
    ScrollTo(pos, dy_);
}

// Headings keep their rows at the top but scroll sideways with the items. They use up item rows,
// which the two extra rows in ScrollRows make up for: at height 21 with two headings and 30 items,
// the lowest position 11 shows items 11 to 29, the last one included.
void TInterior::draw() {
  const int W = Width(), H = Height();
  int numHeading = 0;
  auto row = [&](int y, const std::string& line, int attr) {
    setColor(PcColor(attr & 15), PcColor(attr >> 4));
    print() << FPoint{1, y + 1} << ScrollStr(line);
  };
  if (W <= 0 || H <= 0) return;
  if (DisplayParms->Heading1[0] && numHeading < H) row(numHeading++, DisplayParms->Heading1, HeadingAttr);
  if (DisplayParms->Heading2[0] && numHeading < H) row(numHeading++, DisplayParms->Heading2, HeadingAttr);
  for (int i = 0; i < H - numHeading; ++i) row(numHeading + i, ItemLine(*DisplayParms, dy_ + i), NormalAttr);
}

void TInterior::onKeyPress(finalcut::FKeyEvent* ev) {
  const int page = std::max(1, Height() - 1);
  switch (ev->key()) {
    case FKey::Up: ScrollTo(dx_, dy_ - 1); break;
    case FKey::Down: ScrollTo(dx_, dy_ + 1); break;
    case FKey::Left: ScrollTo(dx_ - 1, dy_); break;
    case FKey::Right: ScrollTo(dx_ + 1, dy_); break;
    case FKey::Page_up: ScrollTo(dx_, dy_ - page); break;
    case FKey::Page_down: ScrollTo(dx_, dy_ + page); break;
    case FKey::Ctrl_page_up: ScrollTo(dx_, 0); break;
    // The target lies past the limit on purpose; ScrollTo cuts it to the last position. End does
    // the same sideways.
    case FKey::Ctrl_page_down: ScrollTo(dx_, ScrollRows(*DisplayParms)); break;
    case FKey::Home: ScrollTo(0, dy_); break;
    case FKey::End: ScrollTo(ScrollColumns, dy_); break;
    // Returns without accepting, so the base class decides what becomes of keys not used for
    // scrolling.
    default: finalcut::FWidget::onKeyPress(ev); return;
  }
  ev->accept();
}

void TInterior::onWheel(finalcut::FWheelEvent* ev) {
  if (ev->getWheel() == finalcut::MouseWheel::Up) ScrollTo(dx_, dy_ - 3);
  if (ev->getWheel() == finalcut::MouseWheel::Down) ScrollTo(dx_, dy_ + 3);
}

void TInterior::onMouseDown(finalcut::FMouseEvent*) {
  if (auto* window = getParentWidget()) {
    if (auto* dialog = dynamic_cast<finalcut::FDialog*>(window)) dialog->activateDialog();
  }
  setFocus();
}

TDisplayWindow::TDisplayWindow(const TRect& bounds, const char* title, int number,
                               DISPLAYPARMS* parms)
    : finalcut::FDialog(DeskTop()), DisplayParms(parms) {
  finalcut::FString text{title};
  // The number is shown only while it is 1 to 9 (Alt+number is how the player picks it).
  if (ShowsWindowNumber(number)) text = finalcut::FString{std::to_string(number)} + " " + text;
  setText(text);
  unsetBorder();
  setResizeable();
  setMinimizable(false);
  // The size must be set before MakeInterior, because LayOut derives the positions of the interior
  // and bars from it.
  PlaceWindow(this, bounds, TDialog::NotCentred);
  MakeInterior(parms);
}

TDisplayWindow::~TDisplayWindow() {
  // The interior draws from the list record: it goes first, then the record.
  delete interior_;
  interior_ = nullptr;
  DisplayParms.reset();
}

// Runs from the constructor, where a virtual call reaches this class's version and not an override
// in a derived class.
void TDisplayWindow::MakeInterior(DISPLAYPARMS* parms) {
  vBar_ = new finalcut::FScrollbar(finalcut::Orientation::Vertical, this);
  hBar_ = new finalcut::FScrollbar(finalcut::Orientation::Horizontal, this);
  vBar_->ignorePadding();
  hBar_->ignorePadding();
  interior_ = new TInterior(this, hBar_, vBar_, parms);
  LayOut();
  interior_->setFocus();
}

void TDisplayWindow::LayOut() {
  // The bars are created before interior_ is set, so a non-null interior_ means that all three can
  // be laid out. An 80 by 23 window gives a 78 by 21 interior, the vertical bar in column 80 and
  // the horizontal one in row 23.
  if (!interior_) return;
  const int w = static_cast<int>(getWidth()), h = static_cast<int>(getHeight());
  // The interior fills the frame; the scroll bars sit on its right and bottom edges.
  interior_->setGeometry(FPoint{2, 1}, FSize{static_cast<std::size_t>(std::max(w - 2, 1)),
                                             static_cast<std::size_t>(std::max(h - 2, 1))});
  vBar_->setGeometry(FPoint{w, 2}, FSize{1, static_cast<std::size_t>(std::max(h - 2, 1))});
  hBar_->setGeometry(FPoint{2, h}, FSize{static_cast<std::size_t>(std::max(w - 2, 1)), 1});
  interior_->Resized();
}

void TDisplayWindow::draw() {
  finalcut::FDialog::draw();
  // Comes after the base drawing, which would otherwise paint over the frame.
  DrawFrame(this);
}

void TDisplayWindow::adjustSize() {
  finalcut::FDialog::adjustSize();
  LayOut();
}

void TDisplayWindow::onKeyPress(finalcut::FKeyEvent* ev) {
  if (ev->key() == FKey::F1) {
    ev->accept();
    RequestHelp(helpCtx);
    return;
  }
  if (ev->key() == FKey::Escape) {
    ev->accept();
    close();
    return;
  }
  finalcut::FDialog::onKeyPress(ev);
}

void OpenListWindow(DISPLAYPARMS* list, int height, const char* title, int helpCtx,
                    ListWidth width) {
  constexpr int ClassicWidth = 80;
  int columns = ClassicWidth;
  if (width == ListWidth::Terminal) {
    if (auto* root = finalcut::FApplication::getApplicationObject())
      columns = std::max(columns, static_cast<int>(root->getDesktopWidth()));
  }
  // The count keeps rising past 9, from where the title no longer shows it.
  ++WindowNumber;
  auto* window = new TDisplayWindow(TRect(0, 0, columns, height), title, WindowNumber, list);
  window->helpCtx = helpCtx;
  window->show();
  window->activateDialog();
  window->redraw();
}
