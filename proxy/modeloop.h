// What the gateway's three modes share: one loop over the BBS connection, the driver's line
// and the signals until the mode ends with its exit status; the BBS's bytes passed to the
// attached driver and the driver's to the BBS; bytes held for a reader not there yet; the one
// helper program a mode runs at a time.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "bbsconnection.h"
#include "driverline.h"
#include "modes.h"
#include "pollset.h"
#include "programs.h"
#include "signals.h"

namespace zdproxy {

// Bytes kept for a reader that is not there yet, at most `limit` of them.
class HeldBytes {
 public:
  enum class WhenFull {
    DropOldest,  // the newest `limit` bytes are kept (the BBS's text)
    DropNew,     // what does not fit is not kept (keys)
  };
  HeldBytes(std::size_t limit, WhenFull whenFull) : limit_(limit), whenFull_(whenFull) {}
  void Add(const std::string& bytes);
  bool Empty() const { return bytes_.empty(); }
  const std::string& Bytes() const { return bytes_; }
  // The bytes, no longer held.
  std::string Take();
  void Clear() { bytes_.clear(); }

 private:
  std::size_t limit_;
  WhenFull whenFull_;
  std::string bytes_;
};

// The BBS text kept for a phase or client that has not come yet, and the keys kept while a
// driver types.
constexpr std::size_t kHoldLimit = 1 << 20;
constexpr std::size_t kHeldKeysLimit = 4096;

// The helper program a mode has started (at most one at a time).
class ChildProgram {
 public:
  bool Running() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Starts it (see StartProgram); false with the reason in *error.
  bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv, std::string* error,
             const ChildStdio& stdio = {});
  // After a SIGCHLD: true when it has ended, with its wait status in *status (see ChildEnded).
  bool Ended(int* status) { return ChildEnded(&pid_, status); }
  void Signal(int signal) const;
  // The mode ends under it: it is told as by a hang-up and waited for.
  void HangUpAndWait();

 private:
  pid_t pid_ = -1;
};

class ModeLoop {
 public:
  virtual ~ModeLoop() = default;

 protected:
  ModeLoop(BbsConnection& bbs, DriverLine& line, SignalPipe& signals) : bbs_(bbs), line_(line), signals_(signals) {}

  // Turns the loop until Finish: the mode's exit status.
  int Loop();
  virtual void Step() = 0;
  virtual void Finish(int status);

  // The descriptors every turn waits on, as added to a PollSet.
  struct Waits {
    std::size_t signals, bbs, listen, driver;
  };
  // The signals, the BBS (while it is open), the line's listening socket, the attached driver.
  Waits AddWaits(PollSet& fds) const;
  // One wait of the turn: how many are ready, 0 after `timeoutMs`; -1 when the turn ends
  // without them (a signal came; on any other error the mode has finished, stopped).
  int Wait(PollSet& fds, int timeoutMs);

  // Bytes for the attached driver (none attached: dropped).
  void ToDriver(const std::string& bytes);
  // The BBS went away: the attached driver is told as a modem tells it.
  void NoCarrierToDriver();
  // The attached driver's bytes into *data, and on to the BBS; false when it let the line go.
  bool DriverToBbs(std::string* data);

  BbsConnection& bbs_;
  DriverLine& line_;
  SignalPipe& signals_;
  bool done_ = false;
  int status_ = kQuit;
};

}  // namespace zdproxy
