// Relay mode's listening socket: 127.0.0.1 unless the player names another address.
#pragma once

#include <string>

namespace zdproxy {

// Listens on address:port (port 0 picks one); returns the socket and puts the port taken in
// *boundPort, or -1 with the reason in *error.
int ListenTcp(const std::string& address, int port, int* boundPort, std::string* error);

}  // namespace zdproxy
