#include "modeloop.h"

#include <signal.h>
#include <sys/wait.h>

#include <cerrno>

#include "modes.h"

namespace zdproxy {

void HeldBytes::Add(const std::string& bytes) {
  if (whenFull_ == WhenFull::DropNew) {
    if (bytes_.size() + bytes.size() <= limit_) bytes_ += bytes;
    return;
  }
  bytes_ += bytes;
  if (bytes_.size() > limit_) bytes_.erase(0, bytes_.size() - limit_);
}

std::string HeldBytes::Take() {
  std::string out;
  out.swap(bytes_);
  return out;
}

bool ChildProgram::Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                         std::string* error, const ChildStdio& stdio) {
  pid_ = StartProgram(argv, extraEnv, error, stdio);
  return pid_ > 0;
}

void ChildProgram::Signal(int signal) const {
  if (Running()) ::kill(pid_, signal);
}

void ChildProgram::HangUpAndWait() {
  if (!Running()) return;
  ::kill(pid_, SIGHUP);
  int st;
  ::waitpid(pid_, &st, 0);
  pid_ = -1;
}

int ModeLoop::Loop() {
  while (!done_) Step();
  return status_;
}

void ModeLoop::Finish(int status) {
  status_ = status;
  done_ = true;
}

ModeLoop::Waits ModeLoop::AddWaits(PollSet& fds) const {
  Waits w;
  w.signals = fds.Add(signals_.Fd());
  w.bbs = bbs_.IsOpen() ? fds.Add(bbs_.Fd()) : PollSet::kNone;
  w.listen = fds.Add(line_.ListenFd());
  w.driver = line_.Attached() ? fds.Add(line_.DriverFd()) : PollSet::kNone;
  return w;
}

int ModeLoop::Wait(PollSet& fds, int timeoutMs) {
  int ready = fds.Wait(timeoutMs);
  if (ready < 0 && errno != EINTR) Finish(kStopped);
  return ready;
}

void ModeLoop::ToDriver(const std::string& bytes) {
  if (line_.Attached()) line_.Send(bytes);
}

void ModeLoop::NoCarrierToDriver() {
  if (line_.Attached()) line_.HangUp(kNoCarrier);
}

bool ModeLoop::DriverToBbs(std::string* data) {
  bool open = line_.Receive(data);
  if (!data->empty()) bbs_.Send(*data);
  return open;
}

}  // namespace zdproxy
