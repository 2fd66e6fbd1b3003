// Signals turned into bytes on a pipe, so that the gateway's one loop sees them with its other
// descriptors: a child that ended, a new window size, a request to stop.
#pragma once

namespace zdproxy {

class SignalPipe {
 public:
  SignalPipe();   // installs the handlers (one gateway per process)
  ~SignalPipe();  // puts the default handling back
  int Fd() const;
  // The next signal that arrived, or 0 when none waits.
  int Next();
};

}  // namespace zdproxy
