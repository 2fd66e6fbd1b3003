#include "calllog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "codepage.h"
#include "sendall.h"

namespace zdproxy {

CallLog::CallLog()
    : bbs_(true, dosplat::HostTerminalIsUtf8()), phase_(false, false),
      utf8_(dosplat::HostTerminalIsUtf8()) {}

CallLog::~CallLog() {
  Flush();
  if (fd_ != 1) ::close(fd_);
  for (std::string& form : shown_) explicit_bzero(form.data(), form.size());
}

void CallLog::Watch(std::string_view secret) {
  secret_.Watch(secret);
  // A BBS that echoes the password sends its bytes back, and the log shows them as the PC
  // characters they are there (UTF-8 under a UTF-8 locale); a phase's text as it is. The
  // forms go through the log's own conversion, whatever the secret's bytes.
  const bool pc[] = {true, false};
  for (int i = 0; i < 2; ++i) {
    explicit_bzero(shown_[i].data(), shown_[i].size());
    PlainText plain(pc[i], pc[i] && utf8_);
    shown_[i] = plain.Feed(secret);
    secret_.Also(shown_[i]);
  }
}

bool CallLog::Open(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  fd_ = fd;
  return true;
}

bool CallLog::ApartFromStderr() const {
  struct stat log{}, err{};
  // If either fstat fails the two count as apart, so a message may appear twice rather than be
  // missed.
  if (::fstat(fd_, &log) != 0 || ::fstat(2, &err) != 0) return true;
  return log.st_dev != err.st_dev || log.st_ino != err.st_ino;
}

void CallLog::Bbs(std::string_view bytes) {
  std::string shown = secret_.Feed(bbs_.Feed(bytes));
  lastBbs_.Feed(shown);
  Write(bbsBudget_.Take(shown));
}

void CallLog::Phase(std::string_view bytes) {
  Write(phaseBudget_.Take(secret_.Feed(phase_.Feed(bytes))));
}

namespace {

std::string WholeLines(std::string text) {
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

std::string LeftOutNote(std::size_t bytes, const char* what) {
  return std::to_string(bytes) + " bytes of " + what + " were left out of this log (it keeps the first " +
         std::to_string(CallLog::kTextLimit >> 20) + " MB); the last lines:";
}

}  // namespace

void CallLog::PhaseEnded() {
  if (phaseBudget_.LeftOut() == phaseLeftOutTold_) return;
  phaseLeftOutTold_ = phaseBudget_.LeftOut();
  Note(LeftOutNote(phaseLeftOutTold_, "the phases' screens"));
  Write(WholeLines(phaseBudget_.TakeTail()));
}

void CallLog::Note(const std::string& text) {
  // What the secret's filter holds back follows the note: it may be the start of the secret.
  Write(std::string(lineStart_ ? "" : "\n") + "[zdhproxy] " + text + "\n");
}

void CallLog::Flush() {
  Write(bbsBudget_.Take(secret_.Flush()));
  if (bbsBudget_.LeftOut() == bbsLeftOutTold_) return;
  bbsLeftOutTold_ = bbsBudget_.LeftOut();
  Note(LeftOutNote(bbsLeftOutTold_, "the BBS's text"));
  Write(WholeLines(bbsBudget_.TakeTail()));
}

void CallLog::Write(const std::string& plain) {
  if (plain.empty()) return;
  lineStart_ = plain.back() == '\n';
  // A log that cannot be written does not stop the call.
  (void)WriteAllToFile(fd_, plain.data(), plain.size());
}

}  // namespace zdproxy
