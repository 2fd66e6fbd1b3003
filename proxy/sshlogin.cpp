/*
 * Takes a connected SSH session through authentication. It first asks to be let in without
 * credentials, then loops over the methods the server still offers: the agent and key files once,
 * after that the password or keyboard-interactive questions, until the server accepts, an error
 * comes up or too many refusals are counted. CallPassword supplies the call's password and is told
 * when it was refused, while key passphrases and other questions are read from the terminal
 * descriptor.
 */
#include "sshlogin.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include <libssh/callbacks.h>
#include <libssh/libssh.h>

namespace zdproxy {

namespace {

constexpr int kPasswordTries = 3;  // at the terminal, as OpenSSH gives

// A key's passphrase, asked at the terminal (never kept).
int AskPassphrase(const char* prompt, char* buf, size_t len, int, int, void* userdata) {
  int fd = *static_cast<int*>(userdata);
  Secret secret;
  std::string why;
  // The copy includes the closing NUL, so a passphrase of 8 characters needs a len of at least 9.
  // A longer one is turned down rather than cut, since a cut passphrase would be a wrong one.
  if (!AskSecret(fd, std::string("zdhproxy: ") + prompt + " ", &secret, &why) || secret.size() + 1 > len) return -1;
  std::memcpy(buf, secret.c_str(), secret.size() + 1);
  return 0;
}

const char* AuthError(ssh_session session) { return ssh_get_error(session); }

}  // namespace

bool LogIn(ssh_session session, const std::string& account, CallPassword& password, int terminalFd,
           std::string* why) {
  ssh_callbacks_struct callbacks{};
  callbacks.userdata = &terminalFd;
  callbacks.auth_function = AskPassphrase;
  ssh_callbacks_init(&callbacks);
  ssh_set_callbacks(session, &callbacks);
  struct Unset {
    ssh_session s;
    ~Unset() { ssh_set_callbacks(s, nullptr); }
  } unset{session};

  // The "none" request comes first because its refusal is what brings the server's list of
  // methods, which ssh_userauth_list reads below. A server that asks for no login accepts it at
  // once.
  int rc = ssh_userauth_none(session, nullptr);
  if (rc == SSH_AUTH_SUCCESS) return true;
  if (rc == SSH_AUTH_ERROR) {
    *why = AuthError(session);
    return false;
  }
  bool triedKeys = false;
  int refusals = 0;
  std::string denied = "the BBS refused the login";
  for (;;) {
    int methods = ssh_userauth_list(session, nullptr);
    // A refusal of the keys does not count in refusals: it falls through to the end of the loop,
    // and the next turn finds triedKeys set and moves on to the password.
    if ((methods & SSH_AUTH_METHOD_PUBLICKEY) && !triedKeys) {
      triedKeys = true;
      rc = ssh_userauth_publickey_auto(session, nullptr, nullptr);
    } else if (methods & (SSH_AUTH_METHOD_PASSWORD | SSH_AUTH_METHOD_INTERACTIVE)) {
      // A password from the command gets a single try. One typed at the terminal gets three: the
      // third refusal makes refusals 3, and the next turn ends here before asking again.
      if (refusals > 0 && (password.FromCommand() || refusals >= kPasswordTries)) {
        *why = denied + (password.FromCommand() ? ": the password command's password is wrong"
                                                : ": " + std::to_string(refusals) + " wrong passwords");
        return false;
      }
      if (refusals > 0) std::fputs("zdhproxy: wrong password, please try again.\n", stderr);
      bool usedPassword = false;
      if (methods & SSH_AUTH_METHOD_PASSWORD) {
        const Secret* secret = password.Get(account + "'s password: ", why);
        if (!secret) return false;
        usedPassword = true;
        rc = ssh_userauth_password(session, nullptr, secret->c_str());
      } else {
        rc = ssh_userauth_kbdint(session, nullptr, nullptr);
        while (rc == SSH_AUTH_INFO) {
          const char* name = ssh_userauth_kbdint_getname(session);
          const char* instruction = ssh_userauth_kbdint_getinstruction(session);
          if (name && *name) std::fprintf(stderr, "%s\n", name);
          if (instruction && *instruction) std::fprintf(stderr, "%s\n", instruction);
          int prompts = ssh_userauth_kbdint_getnprompts(session);
          for (int i = 0; i < prompts; ++i) {
            char echo = 0;
            const char* prompt = ssh_userauth_kbdint_getprompt(session, static_cast<unsigned>(i), &echo);
            // usedPassword lasts over all rounds of this exchange, so a second hidden question,
            // such as a one-time code, goes to the player and does not get the password again.
            std::string shown = prompt ? prompt : "";
            // The first hidden question is the password; any other is the player's to answer.
            if (!echo && !usedPassword) {
              const Secret* secret = password.Get(account + "'s " + (shown.empty() ? "password: " : shown), why);
              if (!secret) return false;
              usedPassword = true;
              ssh_userauth_kbdint_setanswer(session, static_cast<unsigned>(i), secret->c_str());
            } else {
              Secret answer;
              if (!AskSecret(terminalFd, shown, &answer, why, echo != 0)) return false;
              ssh_userauth_kbdint_setanswer(session, static_cast<unsigned>(i), answer.c_str());
            }
          }
          // Sends the answers set above. SSH_AUTH_INFO means another round of questions, any other
          // result ends the exchange.
          rc = ssh_userauth_kbdint(session, nullptr, nullptr);
        }
      }
      if (rc == SSH_AUTH_DENIED) {
        // Only a password that was really sent is reported as refused; an exchange with visible
        // questions alone still counts as a refusal.
        if (usedPassword) password.Refused();
        ++refusals;
        continue;
      }
    } else {
      *why = triedKeys ? denied + ": your agent's and your own keys were not taken, and it asks no password"
                       : denied + ": it offers no way to log in that the gateway knows";
      return false;
    }
    if (rc == SSH_AUTH_SUCCESS) return true;
    if (rc == SSH_AUTH_ERROR) {
      *why = AuthError(session);
      return false;
    }
    // Denied keys go on to the password; a partial success asks for more.
  }
}

}  // namespace zdproxy
