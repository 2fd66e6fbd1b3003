// The BBS reached by SSH, through libssh: the host key checked against the player's
// known_hosts, the player logged in, and a shell channel with a pty of terminal type "ansi"
// and the player's window size, which follows resizes.
#pragma once

#include <memory>
#include <string>

#include "bbsconnection.h"
#include "password.h"

struct ssh_session_struct;
struct ssh_channel_struct;

namespace zdproxy {

struct SshCall {
  std::string user;  // empty: the local user name, as ssh takes it
  std::string host, port = "22";
  std::string knownHosts;  // the file checked and added to
  int terminalFd = 0;      // where the player is asked (when it is a terminal)
  std::string Url() const;
};

class SshConnection : public BbsConnection {
 public:
  // Calls the BBS. Null with an exit status (unreachable, host key or login refused) and,
  // for the first, the reason in *error; the others have said why on standard error. What was
  // said of a host key not simply known is also added to *hostKeyTold when given.
  static std::unique_ptr<SshConnection> Call(const SshCall& call, CallPassword& password, int* status,
                                             std::string* error, std::string* hostKeyTold = nullptr);
  ~SshConnection() override;

  int Fd() const override { return open_ ? pollFd_ : -1; }
  bool IsOpen() const override { return open_; }
  bool Receive(std::string* data) override;
  void Send(std::string_view bytes) override;
  void SetWindowSize(int columns, int rows) override;
  void Close() override;

 private:
  SshConnection(ssh_session_struct* session, ssh_channel_struct* channel, int socketFd);
  // libssh may have read the BBS's next data while sending: the poll descriptor is woken.
  void WakeIfPending();

  ssh_session_struct* session_;
  ssh_channel_struct* channel_;
  int socketFd_, wakeFd_ = -1, pollFd_ = -1;
  bool open_ = true;
};

// The player's known_hosts: $HOME/.ssh/known_hosts, HOME as the environment has it.
std::string DefaultKnownHosts();

}  // namespace zdproxy
