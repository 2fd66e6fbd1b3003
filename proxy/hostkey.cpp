/*
 * Decides whether a call may go on with the host key the server sent. CheckHostKey lets libssh
 * compare it with the known hosts, returns at once for a known key or a failed check, and
 * otherwise gathers what it has to show through Facts. A changed key is refused with the place
 * KnownHostsLine finds; an unknown one needs a typed yes before the file is made, if need be, and
 * the key written. Say carries each message both to standard error and to the caller's string.
 */
#include "hostkey.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <libssh/libssh.h>

#include "password.h"

namespace zdproxy {

namespace {

// What the messages show of the server's key; a field stays empty when libssh could not supply it.
// hostName is written as known_hosts writes it, and entry is a whole line ready to be added there.
struct KeyFacts {
  std::string type, fingerprint, hostName, entry;
  // As OpenSSH names it: ED25519, ECDSA, RSA.
  std::string Kind() const {
    // ECDSA names carry their curve, as in ecdsa-sha2-nistp256, so only the start is compared.
    // Otherwise "ssh-ed25519" loses its first four characters and becomes ED25519.
    if (type.rfind("ecdsa", 0) == 0) return "ECDSA";
    std::string k = type.rfind("ssh-", 0) == 0 ? type.substr(4) : type;
    for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
  }
};

KeyFacts Facts(ssh_session session) {
  KeyFacts f;
  ssh_key key = nullptr;
  if (ssh_get_server_publickey(session, &key) != SSH_OK) return f;
  f.type = ssh_key_type_to_char(ssh_key_type(key));
  unsigned char* hash = nullptr;
  size_t len = 0;
  if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &len) == 0) {
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, len);
    if (text) f.fingerprint = text;
    ssh_string_free_char(text);
    ssh_clean_pubkey_hash(&hash);
  }
  ssh_key_free(key);
  char* host = nullptr;
  unsigned int port = 22;
  ssh_options_get(session, SSH_OPTIONS_HOST, &host);
  ssh_options_get_port(session, &port);
  std::string name = host ? host : "";
  ssh_string_free_char(host);
  // OpenSSH's form: the bare name at port 22, "[name]:2222" at port 2222. KnownHostsLine is later
  // given the same text, so the form decides whether an entry is found.
  f.hostName = port == 22 ? name : "[" + name + "]:" + std::to_string(port);
  char* entry = nullptr;
  if (ssh_session_export_known_hosts_entry(session, &entry) == SSH_OK && entry) f.entry = entry;
  ssh_string_free_char(entry);
  while (!f.entry.empty() && (f.entry.back() == '\n' || f.entry.back() == '\r')) f.entry.pop_back();
  return f;
}

// On standard error, and kept in *told for the call's log.
__attribute__((format(printf, 2, 3))) void Say(std::string* told, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  va_list again;
  // The measuring pass below uses up ap, so the writing pass needs a copy taken beforehand.
  va_copy(again, ap);
  int n = std::vsnprintf(nullptr, 0, format, ap);
  va_end(ap);
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  // The size counts the terminator, which lands on the string's own closing null.
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  std::fputs(text.c_str(), stderr);
  if (told) *told += text;
}

bool MakeParentDirectory(const std::string& file) {
  std::size_t slash = file.rfind('/');
  // A bare name or a file directly under the root has no parent to make. Otherwise only the last
  // directory is made, so its own parent must exist.
  if (slash == std::string::npos || slash == 0) return true;
  std::string dir = file.substr(0, slash);
  struct stat st{};
  if (::stat(dir.c_str(), &st) == 0) return true;
  // Exactly the player's own, whatever the umask took away or left.
  return ::mkdir(dir.c_str(), 0700) == 0 && ::chmod(dir.c_str(), 0700) == 0;
}

// A known-hosts file the gateway makes is the player's alone (0600 whatever the umask); one
// that is there already keeps its mode.
bool MakePrivateFile(const std::string& file) {
  // O_EXCL tells a new file from an old one: an existing file fails with EEXIST, which counts as
  // success and leaves it untouched.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST;
  const bool ok = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::string KnownHostsLine(const std::string& file, const std::string& host, const std::string& keyType) {
  std::ifstream in(file);
  std::string line, first;
  for (int number = 1; std::getline(in, line); ++number) {
    ssh_knownhosts_entry* entry = nullptr;
    // Comments and marker lines such as @revoked are passed over, but the loop still counts them,
    // so the number matches what an editor shows.
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    if (ssh_known_hosts_parse_line(host.c_str(), line.c_str(), &entry) != SSH_OK || !entry) continue;
    std::string type = entry->publickey ? ssh_key_type_to_char(ssh_key_type(entry->publickey)) : "";
    ssh_knownhosts_entry_free(entry);
    std::string where = file + ":" + std::to_string(number);
    if (type == keyType) return where;
    if (first.empty()) first = where;
  }
  return first;
}

HostKeyVerdict CheckHostKey(ssh_session session, const std::string& knownHosts, int terminalFd,
                            const std::string& call, std::string* told) {
  ssh_known_hosts_e state = ssh_session_is_known_server(session);
  if (state == SSH_KNOWN_HOSTS_OK) return HostKeyVerdict::Known;
  if (state == SSH_KNOWN_HOSTS_ERROR) {
    Say(told, "zdhproxy: cannot check the BBS's host key against %s: %s\n", knownHosts.c_str(),
                 ssh_get_error(session));
    return HostKeyVerdict::Error;
  }
  KeyFacts f = Facts(session);
  // OTHER means the host is on record with a key of another type. It is handled like a changed
  // key, so a switch of type never gets as far as the yes/no question.
  if (state == SSH_KNOWN_HOSTS_CHANGED || state == SSH_KNOWN_HOSTS_OTHER) {
    std::string where = KnownHostsLine(knownHosts, f.hostName, f.type);
    if (where.empty()) where = knownHosts;
    Say(told,
                 "zdhproxy: WARNING: the host key of %s has changed!\n"
                 "zdhproxy: someone may be listening in (a man in the middle), or the BBS changed its key.\n"
                 "The %s key it sends now has the fingerprint\n%s\n"
                 "zdhproxy: the key on record is in %s\n"
                 "zdhproxy: refused. Ask the BBS's operator; if the new key is right, remove that line\n"
                 "zdhproxy: and call again.\n",
                 f.hostName.c_str(), f.Kind().c_str(), f.fingerprint.c_str(), where.c_str());
    return HostKeyVerdict::Refused;
  }

  // Unknown: the player decides, when there is one to ask.
  Say(told,
               "zdhproxy: the host %s is not known yet (not in %s).\n"
               "%s key fingerprint is %s.\n",
               f.hostName.c_str(), knownHosts.c_str(), f.Kind().c_str(), f.fingerprint.c_str());
  if (!::isatty(terminalFd)) {
    Say(told,
                 "zdhproxy: refused: nobody at a terminal to accept it. If the fingerprint is the BBS's own,\n"
                 "zdhproxy: accept it by calling once at a terminal (zdhproxy %s) and answering yes,\n"
                 "zdhproxy: or by adding this line to %s:\n%s\n",
                 call.c_str(), knownHosts.c_str(), f.entry.c_str());
    return HostKeyVerdict::Refused;
  }
  Secret answer;
  std::string why;
  AskSecret(terminalFd, "Is it the BBS's key? Add it to " + knownHosts + " and go on (yes/no)? ", &answer, &why,
            true);
  // Only the exact word counts: "y", "Yes" and an empty answer all refuse.
  if (answer.view() != "yes") {
    Say(told, "zdhproxy: refused: the key was not accepted (type yes to accept it).\n");
    return HostKeyVerdict::Refused;
  }
  // Cleared so that the message below can choose: a system call's error if one was set, otherwise
  // libssh's own text.
  errno = 0;
  // The order matters: the directory must be there before the file, and the file is made here
  // first so that libssh adds to one that already has its private mode.
  if (!MakeParentDirectory(knownHosts) || !MakePrivateFile(knownHosts) ||
      ssh_session_update_known_hosts(session) != SSH_OK) {
    Say(told, "zdhproxy: cannot add the key to %s: %s\n", knownHosts.c_str(),
            errno ? std::strerror(errno) : ssh_get_error(session));
    return HostKeyVerdict::Error;
  }
  Say(told, "zdhproxy: added %s (%s) to %s.\n", f.hostName.c_str(), f.type.c_str(), knownHosts.c_str());
  return HostKeyVerdict::Accepted;
}

}  // namespace zdproxy
