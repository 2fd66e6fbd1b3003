// F1: the help window over ZDHELP.HLP, at the topic of the current help context.
#include "commands.h"
#include "helpapp.h"
#include "helpfile.h"
#include "process.h"
#include "tvadapt.h"

namespace {

class THelpWindow : public TDialog {
 public:
  THelpWindow(const HelpTopic& topic)
      : TDialog(TRect(0, 0, 78, 20), topic.Title.c_str(), TDialog::CentreXY) {
    setResizeable();
    view_ = new finalcut::FTextView(this);
    view_->setText(finalcut::FString{topic.Text});
    view_->setForegroundColor(finalcut::FColor::Black);
    view_->setBackgroundColor(finalcut::FColor::Cyan);
    LayOut();
    view_->setFocus();
  }

 protected:
  void adjustSize() override {
    TDialog::adjustSize();
    LayOut();
  }
  void onKeyPress(finalcut::FKeyEvent* ev) override {
    if (ev->key() == finalcut::FKey::F1) {   // help is already showing
      ev->accept();
      return;
    }
    TDialog::onKeyPress(ev);
  }

 private:
  void LayOut() {
    if (!view_) return;
    // The text view's own border is the window's frame.
    view_->setGeometry(finalcut::FPoint{1, 1},
                       finalcut::FSize{getWidth(), getHeight() > 1 ? getHeight() - 1 : 1});
  }
  finalcut::FTextView* view_ = nullptr;
};

}  // namespace

void THelpApp::ShowHelp(int context) {
  if (helpShowing_) return;
  helpShowing_ = true;
  HelpFile file;
  if (file.Open(FindHelpFile({programPath_, ProgramFile()}))) {
    THelpWindow window(file.Topic(context));
    window.helpCtx = context;
    window.Execute();
  } else {
    Message("", "Could not open help file");
  }
  helpShowing_ = false;
}
