// The three adapters that keep the planner's own vocabulary on FINAL CUT:
// bounds as (left, top, right, bottom), "~C~ancel" hotkey marks, and command numbers that end
// a modal dialog and come back as the result of its execution.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <final/final.h>

#include "bounds.h"
#include "numberfield.h"
#include "tvcommands.h"

// "~C~ancel" becomes "&Cancel".
finalcut::FString HotkeyText(const char* text);

// The first `width` characters that show of a "~C~ancel" text, with its marks.
std::string ClipText(const char* text, int width);

// Places a control by its bounds in its dialog (the dialog's inside starts at 1,1).
void PlaceControl(finalcut::FWidget* control, const TRect& bounds);

// Help contexts of views: every planner window and dialog carries one.
class THelpCtx {
 public:
  int helpCtx = 0;   // no context
};

// The desktop every dialog and window is inserted into; the program sets it once at start.
finalcut::FWidget* DeskTop();
void SetDeskTop(finalcut::FWidget* desktop);

// F1 in a view asks the program for the help of a context; the program sets who answers.
using HelpHandler = void (*)(int helpCtx);
void SetHelpHandler(HelpHandler handler);
void RequestHelp(int helpCtx);

// Esc on the status line: closes the front window unless a modal dialog runs.
void CloseActiveWindow();

// A dialog of the planner. Bounds are in desktop coordinates (the desktop starts under the
// menu bar). A button's command ends the modal state and is the result of Execute.
class TDialog : public finalcut::FDialog, public THelpCtx {
 public:
  enum Centre { NotCentred, CentreX, CentreXY };
  TDialog(const TRect& bounds, const char* title, Centre centre = CentreXY);

  finalcut::FButton* AddButton(const TRect& bounds, const char* text, int command,
                               bool isDefault = false);
  // An input line of at most `maxLength` characters; Enter in it works the default button.
  // A number field takes only what a number of its kind can hold.
  finalcut::FLineEdit* AddInputLine(const TRect& bounds, std::size_t maxLength,
                                    FieldKind kind = FieldKind::Text);
  // A label; a shortcut letter in it moves the focus to `link`.
  finalcut::FLabel* AddLabel(const TRect& bounds, const char* text, finalcut::FWidget* link);
  // Runs the dialog modally and returns the command that ended it (cmCancel for Esc or close).
  int Execute();
  void EndModal(int command);
  int EndCommand() const { return endCommand_; }
  // Keeps a helper object (such as a radio cluster) as long as the dialog.
  template <class T>
  T* Keep(std::unique_ptr<T> object) {
    T* raw = object.get();
    kept_.push_back(std::shared_ptr<void>(std::move(object)));
    return raw;
  }

 protected:
  void onKeyPress(finalcut::FKeyEvent* ev) override;
  void onChildFocusIn(finalcut::FFocusEvent* ev) override;
  void draw() override;

 private:
  int endCommand_ = cmCancel;
  int defaultCommand_ = cmOK;
  std::vector<std::shared_ptr<void>> kept_;
};

// The sides and bottom of a window's frame (its title bar is its top edge).
void DrawFrame(finalcut::FWidget* window);

// Places a top-level window by desktop bounds, optionally centred on the desktop.
void PlaceWindow(finalcut::FWindow* window, const TRect& bounds, TDialog::Centre centre);
