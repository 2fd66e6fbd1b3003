// Relay mode's listening socket: 127.0.0.1 unless the player names another address.
#pragma once

#include <string>
#include <vector>

namespace zdproxy {

// Listens on address:port (port 0 picks one); returns the socket and puts the port taken in
// *boundPort, or -1 with the reason in *error.
int ListenTcp(const std::string& address, int port, int* boundPort, std::string* error);

// The addresses the player's client may take for this machine (127.0.0.1, ::1, localhost).
bool IsLoopbackName(const std::string& address);

// Listens on 127.0.0.1 and on ::1 at the same port (port 0 picks one free on both), so that
// no other user can take the port on either; where the machine has no IPv6 loopback, on
// 127.0.0.1 alone. The sockets go into *fds (127.0.0.1's first), the port into *boundPort;
// false with the reason in *error, nothing left open.
bool ListenLoopback(int port, std::vector<int>* fds, int* boundPort, std::string* error);

}  // namespace zdproxy
