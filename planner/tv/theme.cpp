/*
 * Defines the planner's colours as a FINAL CUT widget theme. setColorTheme() starts from the
 * library's 16-colour theme and then replaces chosen entries, so a colour not named here keeps the
 * library's value. The constructor runs it, so a new theme object is filled in from the start.
 */
#include "theme.h"

using finalcut::FColor;

TPlannerTheme::TPlannerTheme() { TPlannerTheme::setColorTheme(); }

void TPlannerTheme::setColorTheme() {
  // The cast assigns just the base part, where the colours are. It has to come first, since it
  // overwrites every one of them.
  static_cast<finalcut::FWidgetColors&>(*this) = finalcut::default16ColorTheme{};
  term_fg = FColor::LightGray;
  term_bg = FColor::Blue;
  dialog_fg = FColor::Black;
  dialog_bg = FColor::LightGray;
  label_fg = FColor::Black;
  label_bg = FColor::LightGray;
  label_hotkey_fg = FColor::Yellow;
  label_hotkey_bg = FColor::LightGray;
  toggle_button_active_fg = FColor::Black;
  toggle_button_active_bg = FColor::Cyan;
  toggle_button_active_focus_fg = FColor::White;
  toggle_button_active_focus_bg = FColor::Cyan;
  toggle_button_inactive_bg = FColor::Cyan;
  inputfield_active_fg = FColor::White;
  inputfield_active_bg = FColor::Blue;
  inputfield_active_focus_fg = FColor::Yellow;
  inputfield_active_focus_bg = FColor::Blue;
  button_active_fg = FColor::Black;
  button_active_bg = FColor::Green;
  button_active_focus_fg = FColor::White;
  button_active_focus_bg = FColor::Green;
  button_hotkey_fg = FColor::Yellow;
  menu_active_fg = FColor::Black;
  menu_active_bg = FColor::LightGray;
  menu_active_focus_fg = FColor::Black;
  menu_active_focus_bg = FColor::Green;
  menu_hotkey_fg = FColor::Red;
  menu_hotkey_bg = FColor::LightGray;
  // TStatusLine::draw() takes its colours from statusbar_fg, statusbar_bg and statusbar_hotkey_fg,
  // and uses statusbar_bg behind the keys as well.
  statusbar_fg = FColor::Black;
  statusbar_bg = FColor::LightGray;
  statusbar_hotkey_fg = FColor::Red;
  statusbar_hotkey_bg = FColor::LightGray;
}

void UsePlannerTheme() {
  finalcut::FWidget::setColorTheme<TPlannerTheme>();
}
