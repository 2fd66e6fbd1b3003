/*
 * Makes a call in a fixed order: TCP connect, session options, key exchange, host key check,
 * login, then a pty and shell on one channel. The finished connection shows the outside one epoll
 * descriptor that covers the socket and an eventfd, because libssh may hold data the socket no
 * longer signals. Receive clears the eventfd and reads both streams; the other calls write to it
 * when something is left to read. Close may come from Receive, the owner or the destructor, and
 * the calls after it do nothing.
 */
#include "ssh.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include <libssh/libssh.h>

#include "hostkey.h"
#include "modes.h"
#include "sshlogin.h"
#include "telnet.h"

namespace zdproxy {

namespace {

constexpr int kConnectTimeoutMs = 30000;
constexpr long kTimeoutSeconds = 30;  // the key exchange, the login, a send the BBS does not take
const char* const kTerminalType = "ansi";

// An empty HOME counts as unset, and the passwd entry is then used.
std::string Home() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  passwd* pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
}

// 80 by 25 stands when `fd` is no terminal or reports a zero size.
void WindowSize(int fd, int& columns, int& rows) {
  columns = 80;
  rows = 25;
  winsize w{};
  if (::isatty(fd) && ioctl(fd, TIOCGWINSZ, &w) == 0 && w.ws_col > 0 && w.ws_row > 0) {
    columns = w.ws_col;
    rows = w.ws_row;
  }
}

}  // namespace

std::string DefaultKnownHosts() { return Home() + "/.ssh/known_hosts"; }

std::string SshCall::Url() const {
  std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return "ssh://" + (user.empty() ? "" : user + "@") + h + (port == "22" ? "" : ":" + port);
}

std::unique_ptr<SshConnection> SshConnection::Call(const SshCall& call, CallPassword& password, int* status,
                                                   std::string* error, std::string* hostKeyTold) {
  *status = kUnreachable;
  int fd = ConnectTcp(call.host, call.port, kConnectTimeoutMs, error);
  if (fd < 0) return nullptr;
  int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);  // keys go out one by one
  ssh_session session = ssh_new();
  if (!session) {
    ::close(fd);
    *error = "libssh cannot start a session";
    return nullptr;
  }
  bool handedOver = false;  // libssh closes the socket it was given
  // `text` is already a copy when this runs, so libssh's own error message can be passed in
  // although the session that holds it is freed here.
  auto fail = [&](int why, const std::string& text) -> std::unique_ptr<SshConnection> {
    *status = why;
    *error = text;
    ssh_disconnect(session);
    ssh_free(session);
    if (!handedOver) ::close(fd);
    return nullptr;
  };
  // The player's own files, wherever HOME points: libssh alone would take the passwd entry's.
  std::string sshDir = Home() + "/.ssh";
  unsigned int port = static_cast<unsigned int>(std::atoi(call.port.c_str()));
  long timeout = kTimeoutSeconds;
  // The host is set before the config is read because its Host blocks are matched against it. It
  // is set again afterwards, since a HostName there may have replaced it.
  ssh_options_set(session, SSH_OPTIONS_HOST, call.host.c_str());
  ssh_options_set(session, SSH_OPTIONS_SSH_DIR, sshDir.c_str());
  ssh_options_parse_config(session, nullptr);  // the player's ~/.ssh/config, then what the call says
  ssh_options_set(session, SSH_OPTIONS_HOST, call.host.c_str());
  ssh_options_set(session, SSH_OPTIONS_PORT, &port);
  // With no user in the call, one named in the config stays, or else the local name.
  if (!call.user.empty()) ssh_options_set(session, SSH_OPTIONS_USER, call.user.c_str());
  ssh_options_set(session, SSH_OPTIONS_KNOWNHOSTS, call.knownHosts.c_str());
  ssh_options_set(session, SSH_OPTIONS_TIMEOUT, &timeout);
  handedOver = ssh_options_set(session, SSH_OPTIONS_FD, &fd) == SSH_OK;
  if (ssh_connect(session) != SSH_OK) return fail(kUnreachable, ssh_get_error(session));

  // This comes before the login so that no password goes to a host whose key was not accepted.
  HostKeyVerdict verdict = CheckHostKey(session, call.knownHosts, call.terminalFd, call.Url(), hostKeyTold);
  if (verdict != HostKeyVerdict::Known && verdict != HostKeyVerdict::Accepted)
    return fail(kHostKeyRefused, "the BBS's host key was not accepted");

  char* user = nullptr;
  // Asked back from libssh, as the name may have come from the config. The string is libssh's
  // allocation and is freed below.
  ssh_options_get(session, SSH_OPTIONS_USER, &user);
  std::string account = (user ? user : "") + std::string("@") + call.host;
  ssh_string_free_char(user);
  std::string why;
  if (!LogIn(session, account, password, call.terminalFd, &why)) return fail(kLoginRefused, why);

  ssh_channel channel = ssh_channel_new(session);
  int columns, rows;
  WindowSize(call.terminalFd, columns, rows);
  // The order matters: the pty must be there when the shell starts. The first step that fails
  // skips the rest.
  if (!channel || ssh_channel_open_session(channel) != SSH_OK ||
      ssh_channel_request_pty_size(channel, kTerminalType, columns, rows) != SSH_OK ||
      ssh_channel_request_shell(channel) != SSH_OK) {
    std::string text = std::string("the BBS gave no terminal session: ") + ssh_get_error(session);
    if (channel) ssh_channel_free(channel);
    return fail(kUnreachable, text);
  }
  *status = 0;
  // From here the connection owns session, channel and socket. The constructor is private, so
  // make_unique cannot reach it.
  return std::unique_ptr<SshConnection>(new SshConnection(session, channel, fd));
}

SshConnection::SshConnection(ssh_session session, ssh_channel channel, int socketFd)
    : session_(session), channel_(channel), socketFd_(socketFd) {
  // Non-blocking, so that Receive can read it when no wake was written.
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  pollFd_ = ::epoll_create1(EPOLL_CLOEXEC);
  for (int fd : {socketFd_, wakeFd_}) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    ::epoll_ctl(pollFd_, EPOLL_CTL_ADD, fd, &ev);
  }
  // The shell's first output may have been read off the socket along with the replies to the
  // requests above.
  WakeIfPending();
}

SshConnection::~SshConnection() {
  Close();
  ::close(wakeFd_);
  ::close(pollFd_);
}

// A null session_ marks the work as done, so a second call returns at once. The channel belongs to
// the session and goes first.
void SshConnection::Close() {
  if (!session_) return;
  open_ = false;
  if (channel_) {
    ssh_channel_close(channel_);
    ssh_channel_free(channel_);
    channel_ = nullptr;
  }
  ssh_disconnect(session_);
  ssh_free(session_);  // and its socket with it
  session_ = nullptr;
  socketFd_ = -1;
}

void SshConnection::WakeIfPending() {
  if (!open_) return;
  // Nonzero covers waiting data, end of file and an error alike; stream 1 is the error stream.
  bool pending = ssh_channel_poll(channel_, 0) != 0 || ssh_channel_poll(channel_, 1) != 0 ||
                 !ssh_channel_is_open(channel_);
  if (pending) {
    uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
  }
}

bool SshConnection::Receive(std::string* data) {
  if (!open_) return false;
  // Cleared before the streams are read, so that a wake written further down survives into the
  // next turn. Several wakes add up in one counter and one read takes them all.
  uint64_t count;
  (void)!::read(wakeFd_, &count, sizeof count);
  char buf[4096];
  bool ended = false, more = false;
  // What the BBS sends on its error stream is shown as its screen too.
  for (int stream : {0, 1}) {
    for (;;) {
      if (data->size() >= kReceiveTurn) {  // the rest in the next turn: the poll is woken for it
        uint64_t one = 1;
        (void)!::write(wakeFd_, &one, sizeof one);
        more = true;
        break;
      }
      int n = ssh_channel_read_nonblocking(channel_, buf, sizeof buf, stream);
      if (n > 0) {
        data->append(buf, static_cast<std::size_t>(n));
        continue;
      }
      // The end is only noted here, so that the other stream still gets its read.
      if (n < 0) ended = true;
      break;
    }
  }
  // When the turn was cut short, the channel's end-of-file flag alone does not close it, as text
  // may still be buffered. `data` can hold text even when the result is false.
  if (ended || (!more && (ssh_channel_is_eof(channel_) || !ssh_channel_is_open(channel_)))) {
    Close();
    return false;
  }
  return true;
}

void SshConnection::Send(std::string_view bytes) {
  if (!open_ || bytes.empty()) return;
  if (ssh_channel_write(channel_, bytes.data(), static_cast<uint32_t>(bytes.size())) == SSH_ERROR) {
    uint64_t one = 1;  // the end is seen by the next Receive
    (void)!::write(wakeFd_, &one, sizeof one);
    return;
  }
  WakeIfPending();
}

void SshConnection::SetWindowSize(int columns, int rows) {
  if (!open_) return;
  ssh_channel_change_pty_size(channel_, columns, rows);
  WakeIfPending();
}

}  // namespace zdproxy
