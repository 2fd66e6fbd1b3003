// Who is at the other end of a TCP connection made on this machine: the kernel lists every
// TCP socket with its owner in /proc/net/tcp and /proc/net/tcp6, and the peer's socket is the
// one whose own address and port are the accepted socket's remote ones and the other way round.
#pragma once

#include <sys/types.h>

#include <string>

namespace zdproxy {

// The owner of the peer's socket of the accepted connection `fd`; false with the reason in
// *why when it cannot be found (a peer on another machine is never found).
bool PeerUser(int fd, uid_t* uid, std::string* why);

// The same search in one table's text (the contents of /proc/net/tcp or tcp6), for the socket
// at `address`:`port` connected to `remote`:`remotePort`; addresses in the table's own form
// (the 4 or 16 bytes of the address as in the socket's address structure).
bool FindSocketOwner(const std::string& table, const unsigned char* address, const unsigned char* remote,
                     int addressBytes, int port, int remotePort, uid_t* uid);

}  // namespace zdproxy
