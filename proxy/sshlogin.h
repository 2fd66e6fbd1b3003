// Logging in to the BBS over SSH: the player's agent and keys first, then the call's password
// (or the server's keyboard-interactive questions, the password answering the first hidden one).
#pragma once

#include <string>

#include "password.h"

struct ssh_session_struct;

namespace zdproxy {

// True once the BBS has let the player in; false with the reason in *why.
bool LogIn(ssh_session_struct* session, const std::string& account, CallPassword& password, int terminalFd,
           std::string* why);

}  // namespace zdproxy
