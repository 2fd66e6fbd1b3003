// Who is at the other end of a TCP connection made on this machine. The kernel's socket
// diagnostics (the netlink interface `ss` uses) look the peer's socket up by its exact
// addresses and ports: its own address and port are the accepted socket's remote ones and the
// other way round. Only a connection still open, whose socket a program still holds, can be
// said to be someone's: a socket its owner has closed lingers without one, listed as root's.
#pragma once

#include <sys/socket.h>
#include <sys/types.h>

#include <string>

namespace zdproxy {

// What the kernel says about one TCP socket.
struct SocketRecord {
  int state = 0;          // TCP_ESTABLISHED, TCP_FIN_WAIT2, TCP_TIME_WAIT, ...
  uid_t uid = 0;          // its owner; 0 for a socket no program holds
  unsigned long inode = 0;  // 0 for a socket no program holds
};

enum class PeerVerdict {
  Allowed,    // an open connection of the user `own` or of root
  OtherUser,  // an open connection of someone else
  Unknown,    // whose it is cannot be told: not found, closing, or held by no program
};

// The rule on one record: an open (ESTABLISHED) socket that a program holds (inode not 0),
// owned by `own` or by root. *why names what is wrong when it is not Allowed.
PeerVerdict JudgeSocket(const SocketRecord& socket, uid_t own, std::string* why);

// The kernel's record of the TCP socket at `local` connected to `remote`, found by exactly
// those addresses and ports (an IPv4 address and its IPv4-mapped IPv6 form are the same
// connection). False with the reason in *why when there is none or the lookup failed.
bool LookUpSocket(const sockaddr_storage& local, const sockaddr_storage& remote, SocketRecord* found,
                  std::string* why);

// The owner of the other end of the accepted connection `fd`, judged for the user `own`; *uid
// is the owner when one was found.
PeerVerdict CheckPeer(int fd, uid_t own, uid_t* uid, std::string* why);

// The kernel's name of a TCP state, as `ss` prints it ("ESTAB", "FIN-WAIT-2", ...).
std::string TcpStateName(int state);

}  // namespace zdproxy
