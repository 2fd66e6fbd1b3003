// The player's own terminal in terminal mode: raw while the BBS is shown, handed back as it
// was found whenever a helper program runs and at every exit (normal, error, signal).
#pragma once

namespace zdproxy {

class PlayerTerminal {
 public:
  // Remembers how the terminal on standard input is set (nothing to do when it is none).
  PlayerTerminal();
  ~PlayerTerminal();
  bool IsTerminal() const { return tty_; }
  // Keys go through one by one, nothing is echoed or turned into signals.
  void Raw();
  // As it was found.
  void Restore();
  // Columns and rows; 80 x 25 when the terminal does not say.
  void Size(int& columns, int& rows) const;

 private:
  bool tty_ = false;
};

}  // namespace zdproxy
