// The BBS's SSH host key against the player's OpenSSH known_hosts file: a known key goes on;
// an unknown one is shown by its SHA256 fingerprint and, at a terminal, added when the player
// says yes; a changed one is refused, always, with the file and line of the key on record.
#pragma once

#include <string>

struct ssh_session_struct;

namespace zdproxy {

enum class HostKeyVerdict { Known, Accepted, Refused, Error };

// `session` has done its key exchange; `knownHosts` is the file checked and added to; the
// player is asked at `terminalFd` when it is a terminal. Says why on standard error when the
// key is not simply known, and adds what it said to *told when given.
HostKeyVerdict CheckHostKey(ssh_session_struct* session, const std::string& knownHosts, int terminalFd,
                            const std::string& call, std::string* told = nullptr);

// "FILE:LINE" of the first entry of `file` for `host` ("name" or "[name]:port"), preferring one
// of the key type `keyType` ("ssh-ed25519"); empty when there is none.
std::string KnownHostsLine(const std::string& file, const std::string& host, const std::string& keyType);

}  // namespace zdproxy
