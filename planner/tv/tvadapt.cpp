#include "tvadapt.h"

#include <algorithm>

#include "inputline.h"

namespace {
finalcut::FWidget* TheDeskTop = nullptr;
HelpHandler TheHelpHandler = nullptr;
}  // namespace

finalcut::FWidget* DeskTop() { return TheDeskTop; }
void SetDeskTop(finalcut::FWidget* desktop) { TheDeskTop = desktop; }
void SetHelpHandler(HelpHandler handler) { TheHelpHandler = handler; }
void RequestHelp(int helpCtx) {
  if (TheHelpHandler) TheHelpHandler(helpCtx);
}

void CloseActiveWindow() {
  auto* window = dynamic_cast<finalcut::FDialog*>(finalcut::FWidget::getActiveWindow());
  if (window && !window->isModal() && window->isResizeable()) window->close();
}

finalcut::FString HotkeyText(const char* text) {
  std::wstring out;
  for (const char* p = text; *p; ++p) {
    if (*p == '~') {
      if (p[1] && p[1] != '~') {
        out += L'&';
        out += static_cast<wchar_t>(static_cast<unsigned char>(*++p));
        if (p[1] == '~') ++p;
        continue;
      }
      continue;
    }
    if (*p == '&') out += L'&';
    out += static_cast<wchar_t>(static_cast<unsigned char>(*p));
  }
  return finalcut::FString{out};
}

std::string ClipText(const char* text, int width) {
  std::string out;
  int shown = 0;
  for (const char* p = text; *p && shown < width; ++p) {
    out += *p;
    if (*p != '~') ++shown;
  }
  return out;
}

void PlaceControl(finalcut::FWidget* control, const TRect& b) {
  // The planner's dialogs have no library border: the title bar is their row 0, and the
  // inside cell (1, 1) of the bounds is the control area's second column of its first row.
  control->setGeometry(finalcut::FPoint{b.a_x + 1, b.a_y},
                       finalcut::FSize{static_cast<std::size_t>(std::max(b.Width(), 1)),
                                       static_cast<std::size_t>(std::max(b.Height(), 1))});
}

void PlaceWindow(finalcut::FWindow* window, const TRect& b, TDialog::Centre centre) {
  auto* root = finalcut::FApplication::getApplicationObject();
  const int deskWidth = root ? static_cast<int>(root->getDesktopWidth()) : 80;
  const int deskHeight = root ? static_cast<int>(root->getDesktopHeight()) - 2 : 23;
  int x = b.a_x, y = b.a_y;
  if (centre != TDialog::NotCentred) x = (deskWidth - b.Width()) / 2;
  if (centre == TDialog::CentreXY) y = (deskHeight - b.Height()) / 2;
  x = std::max(x, 0);
  y = std::max(y, 0);
  // Desktop row 0 is the terminal's second row, under the menu bar.
  // The desktop starts under the menu bar, at the main widget's first row.
  window->setGeometry(finalcut::FPoint{x + 1, y + 1},
                      finalcut::FSize{static_cast<std::size_t>(std::max(b.Width(), 1)),
                                      static_cast<std::size_t>(std::max(b.Height(), 1))},
                      false);
}

TDialog::TDialog(const TRect& bounds, const char* title, Centre centre)
    : finalcut::FDialog(DeskTop()) {
  setText(finalcut::FString{title});
  unsetBorder();
  PlaceWindow(this, bounds, centre);
}

void TDialog::draw() {
  finalcut::FDialog::draw();
  DrawFrame(this);
}

void DrawFrame(finalcut::FWidget* window) {
  const int w = static_cast<int>(window->getWidth());
  const int h = static_cast<int>(window->getHeight());
  window->setColor();
  window->ignorePadding(true);
  for (int y = 2; y < h; ++y) {
    window->print() << finalcut::FPoint{1, y} << L'\u2502';
    window->print() << finalcut::FPoint{w, y} << L'\u2502';
  }
  if (h >= 2) {
    window->print() << finalcut::FPoint{1, h} << L'\u2514';
    for (int x = 2; x < w; ++x) window->print() << L'\u2500';
    window->print() << L'\u2518';
  }
  window->ignorePadding(false);
}

finalcut::FButton* TDialog::AddButton(const TRect& bounds, const char* text, int command,
                                      bool isDefault) {
  auto* button = new finalcut::FButton(HotkeyText(text), this);
  PlaceControl(button, bounds);
  button->setShadow(false);
  if (isDefault) defaultCommand_ = command;
  button->addCallback("clicked", [this, command] { EndModal(command); });
  return button;
}

finalcut::FLineEdit* TDialog::AddInputLine(const TRect& bounds, std::size_t maxLength,
                                          FieldKind kind) {
  auto* line = new TInputLine(this, kind);
  PlaceControl(line, bounds);
  line->setMaxLength(maxLength);
  line->setShadow(false);
  line->addCallback("activate", [this] { EndModal(defaultCommand_); });
  return line;
}

finalcut::FLabel* TDialog::AddLabel(const TRect& bounds, const char* text,
                                    finalcut::FWidget* link) {
  // A label is cut at its right edge, as the text UI library cuts it; the library underneath
  // would end a text that does not fit with dots.
  auto* label = new finalcut::FLabel(HotkeyText(ClipText(text, bounds.Width()).c_str()), this);
  PlaceControl(label, bounds);
  if (link) label->setAccelWidget(link);
  return label;
}

int TDialog::Execute() {
  endCommand_ = cmCancel;
  setModal();
  exec();
  return endCommand_;
}

void TDialog::EndModal(int command) {
  endCommand_ = command;
  done(command == cmCancel ? ResultCode::Reject : ResultCode::Accept);
}

void TDialog::onChildFocusIn(finalcut::FFocusEvent* ev) {
  finalcut::FDialog::onChildFocusIn(ev);
  // Keys typed ahead of a Tab go to the control that has the focus now, not to the one the
  // library chose when it began reading them.
  if (auto* focus = finalcut::FWidget::getFocusWidget())
    finalcut::FApplication::setKeyboardWidget(focus);
}

void TDialog::onKeyPress(finalcut::FKeyEvent* ev) {
  if (ev->key() == finalcut::FKey::F1) {
    ev->accept();
    RequestHelp(helpCtx);
    return;
  }
  // Enter that no control took works the default button; Esc cancels.
  if (ev->key() == finalcut::FKey::Return || ev->key() == finalcut::FKey::Enter) {
    ev->accept();
    EndModal(defaultCommand_);
    return;
  }
  if (ev->key() == finalcut::FKey::Escape) {
    ev->accept();
    EndModal(cmCancel);
    return;
  }
  finalcut::FDialog::onKeyPress(ev);
}
