// The call's password: from the player's command, or asked at a terminal without echo.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "password.h"

namespace {

using namespace zdproxy;

TEST(PasswordCommand, TakesTheFirstLineOrSaysWhyNot) {
  // A rejected case puts words from the expected reason in the third field, so one table serves
  // both outcomes.
  struct Case {
    const char* command;
    bool ok;
    const char* password;  // or the words the reason holds
  } cases[] = {
      {"printf 'sesame\\nsecond line\\n'", true, "sesame"},
      {"printf 'no newline at the end'", true, "no newline at the end"},
      {"printf 'dos line\\r\\n'", true, "dos line"},
      {"printf ' spaces kept \\n'", true, " spaces kept "},
      {"printf 'sesame\\n'; exit 3", false, "failed with status 3"},
      {"true", false, "printed nothing"},
      {"printf '\\nsecond\\n'", false, "empty first line"},
      {"head -c 5000 /dev/zero | tr '\\0' x", false, "longer than 1023"},
      {"kill -9 $$", false, "killed by signal 9"},
      {"seq 1 200000", true, "1"},  // the rest is read away, not cut off
  };
  for (const Case& c : cases) {
    // A fresh Secret for each case, so the emptiness check below cannot be fooled by an earlier
    // one.
    Secret s;
    std::string why;
    bool ok = SecretFromCommand(c.command, &s, &why);
    EXPECT_EQ(ok, c.ok) << c.command << ": " << why;
    if (c.ok) {
      EXPECT_EQ(s.view(), c.password) << c.command;
    } else {
      // A failure must leave nothing behind, even when a full line was printed first: the `exit 3`
      // case prints sesame and still has to end with an empty Secret.
      EXPECT_TRUE(s.empty()) << c.command;
      EXPECT_NE(why.find(c.password), std::string::npos) << c.command << ": " << why;
      EXPECT_NE(why.find(c.command), std::string::npos) << why;
    }
  }
}

// A command that never gives its line (a password manager waiting for its own passphrase) is
// ended, with everything it started, once its time is up.
TEST(PasswordCommand, ACommandPastItsTimeIsEndedWithItsWholeProcessGroup) {
  // mkdtemp writes the name it chose over the X's, so this has to be a writable array, not a
  // pointer to a literal.
  char dir[] = "/tmp/zdpw.XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string pidFile = std::string(dir) + "/pid";
  // The first command starts a background child and prints nothing in time; the second prints its
  // line at once but keeps running, so a line alone does not count as success.
  for (const char* tail : {"sleep 150 & sleep 150; echo late", "echo early; sleep 150"}) {
    SCOPED_TRACE(tail);
    Secret s;
    std::string why;
    auto start = std::chrono::steady_clock::now();
    // The shell writes its own process id to the file before the slow part starts, so the id can
    // be read after the command was ended. The last argument is the limit in seconds.
    EXPECT_FALSE(SecretFromCommand("echo $$ > " + pidFile + "; " + tail, &s, &why, 1));
    // 20 seconds leaves room for a slow machine yet stays far below the 150 of the sleeps, so
    // waiting for them to finish would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(why, "the password command gave no password in 1 second");
    EXPECT_TRUE(s.empty());
    pid_t group = 0;
    std::ifstream(pidFile) >> group;
    // An unreadable file leaves 0, and kill with 0 would address the test's own group, so stop
    // before that.
    ASSERT_GT(group, 0);
    // The shell led a group of its own, and nothing of it is left.
    bool gone = false;
    for (int i = 0; i < 500 && !gone; ++i) {
      // Signal 0 delivers nothing and only asks whether the group exists; ESRCH means no process
      // is left in it. Ended processes count until they are reaped, hence up to 500 tries 10 ms
      // apart, about 5 seconds.
      gone = ::kill(-group, 0) != 0 && errno == ESRCH;
      if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(gone) << "process group " << group << " still runs";
  }
  ::unlink(pidFile.c_str());
  ::rmdir(dir);
}

// Locked memory as the kernel counts it (kB), from /proc/self/status.
long LockedKb() {
  FILE* f = fopen("/proc/self/status", "r");
  // -1 stands for no figure: the file did not open, or no line of it matched.
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "VmLck: %ld kB", &kb) == 1) break;
  fclose(f);
  return kb;
}

TEST(PasswordCommand, TheSecretIsLockedInMemoryAndTheProcessLeavesNoCoreDump) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer makes mlock do nothing: no page is locked to be counted";
#endif
  long before = LockedKb();
  {
    // The inner block ends the Secret's life before the last count, which must be back at the
    // starting figure.
    Secret s;
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0);
    // Memory is locked by whole pages, so even a short secret adds at least 4 kB. If the count
    // cannot be read, both calls give -1, and -1 >= 3 fails.
    EXPECT_GE(LockedKb(), before + 4);
  }
  EXPECT_EQ(LockedKb(), before);
}

// A terminal for AskSecret: the test types on the master side and reads what is shown there.
class PasswordPrompt : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0); }
  void TearDown() override {
    ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  // Keys pass through the terminal's own line handling, so control bytes act as they would from a
  // keyboard. A failed ASSERT leaves only this helper, not the test that called it.
  void Type(const std::string& keys) { ASSERT_EQ(::write(master_, keys.data(), keys.size()), (ssize_t)keys.size()); }
  // Waits until `text` is shown (the prompt, before anything is typed at it).
  std::string WaitFor(const std::string& text) {
    std::string out;
    char buf[256];
    pollfd p{master_, POLLIN, 0};
    // The text may arrive in pieces, so the search covers all that has been read. After 30 seconds
    // of silence the loop gives up and returns what came.
    while (out.find(text) == std::string::npos && poll(&p, 1, 30000) > 0) {
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
  // Everything shown so far.
  std::string Shown() {
    std::string out;
    char buf[256];
    pollfd p{master_, POLLIN, 0};
    // 200 ms without output counts as the end. Reading also empties the terminal, so a later call
    // sees only what is new.
    while (poll(&p, 1, 200) > 0) {
      ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
  int master_ = -1, slave_ = -1;
};

TEST_F(PasswordPrompt, NothingTypedIsShownAndTheLineEditsAsUsual) {
  // 0x7f erases one character, 0x15 the whole line, 0x03 interrupts, and 0x04 ends the input only
  // on an empty line. Literals are split after an escape because a following hex digit, as in
  // "\x7fe", would be read as part of it.
  struct Case {
    std::string keys;
    bool ok;
    std::string password;
  } cases[] = {
      {"sesame\r", true, "sesame"},
      {"sesame\n", true, "sesame"},
      {"sesamx\x7f" "e\r", true, "sesame"},
      {"wrong\x15open\r", true, "open"},
      {"half\x03", false, ""},
      {"\x04", false, ""},
      {"a\x04" "b\r", true, std::string("a\x04" "b")},
  };
  for (const Case& c : cases) {
    Secret s;
    std::string why;
    bool ok = false;
    // AskSecret blocks until a line is in, so it runs on a thread of its own while this one types.
    // Its results are read only after the join.
    std::thread ask([&] { ok = AskSecret(slave_, "Password for bbs: ", &s, &why); });
    std::string shown = WaitFor("Password for bbs: ");
    Type(c.keys);
    ask.join();
    EXPECT_EQ(ok, c.ok) << why;
    EXPECT_EQ(s.view(), c.password);
    shown += Shown();
    EXPECT_NE(shown.find("Password for bbs: "), std::string::npos) << shown;
    // Neither "ame" nor "open" occurs in the prompt, so finding one means typed keys were echoed.
    EXPECT_EQ(shown.find("ame"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("open"), std::string::npos) << shown;
    if (!c.ok) {
      EXPECT_NE(why.find("no password was given"), std::string::npos) << why;
    }
  }
  // The terminal is as it was found: echo on again.
  termios t{};
  ASSERT_EQ(tcgetattr(slave_, &t), 0);
  EXPECT_TRUE(t.c_lflag & ECHO);
  EXPECT_TRUE(t.c_lflag & ICANON);
}

TEST_F(PasswordPrompt, AnAnswerThatIsNoSecretIsShownAsTyped) {
  Secret s;
  std::string why;
  bool ok = false;
  std::thread ask([&] { ok = AskSecret(slave_, "Go on (yes/no)? ", &s, &why, true); });
  std::string shown = WaitFor("Go on (yes/no)? ");
  Type("yez\x7fs\r");
  ask.join();
  EXPECT_TRUE(ok) << why;
  EXPECT_EQ(s.view(), "yes");
  shown += Shown();
  // Erasing shows as backspace, space, backspace: "yez", the z wiped out, then "s".
  EXPECT_NE(shown.find("yez\b \bs\r"), std::string::npos) << shown;
}

TEST_F(PasswordPrompt, TheCallAsksOnceAndAgainOnlyAfterARefusal) {
  CallPassword password("", slave_);
  std::string why;
  const Secret* s = nullptr;
  auto ask = [&](const std::string& keys) {
    std::thread t([&] { s = password.Get("Password: ", &why); });
    WaitFor("Password: ");
    Type(keys);
    t.join();
  };
  ask("first\r");
  ASSERT_NE(s, nullptr) << why;
  EXPECT_EQ(s->view(), "first");
  // Empties the terminal, so the check after the next Get sees only what that call prints.
  Shown();
  // Called without a typing thread: a second prompt would find nobody to answer it.
  s = password.Get("Password: ", &why);  // the same, not asked again
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->view(), "first");
  EXPECT_EQ(Shown().find("Password"), std::string::npos);

  password.Refused();
  ask("second\r");
  ASSERT_NE(s, nullptr) << why;
  EXPECT_EQ(s->view(), "second");
}

TEST(CallPassword, NoTerminalAndNoCommandSaysSo) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // A pipe's end is a valid descriptor but no terminal, so there is nobody to ask.
  CallPassword password("", fds[0]);
  std::string why;
  EXPECT_EQ(password.Get("Password: ", &why), nullptr);
  EXPECT_NE(why.find("no terminal"), std::string::npos) << why;
  EXPECT_NE(why.find("--password-command"), std::string::npos) << why;
  close(fds[0]);
  close(fds[1]);
}

TEST(CallPassword, TheCommandRunsOnceAndIsNotTriedAgainAfterARefusal) {
  char dir[] = "/tmp/zdpwXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  std::string counter = std::string(dir) + "/runs";
  // Each run appends one line to the file, so its line count is the number of runs.
  CallPassword password("echo run >> " + counter + "; echo sesame", -1);
  std::string why;
  for (int i = 0; i < 2; ++i) {
    const Secret* s = password.Get("unused", &why);
    ASSERT_NE(s, nullptr) << why;
    EXPECT_EQ(s->view(), "sesame");
  }
  password.Refused();
  EXPECT_EQ(password.Get("unused", &why), nullptr);
  EXPECT_NE(why.find("was refused"), std::string::npos) << why;
  FILE* f = fopen(counter.c_str(), "r");
  ASSERT_NE(f, nullptr);
  int lines = 0;
  // The comparison adds 1 for a newline and 0 otherwise. The file is read after all three Get
  // calls, so the expected 1 covers the one after the refusal too.
  for (int ch; (ch = fgetc(f)) != EOF;) lines += ch == '\n';
  fclose(f);
  EXPECT_EQ(lines, 1);
  // rmdir removes only an empty directory, so the file goes first.
  unlink(counter.c_str());
  rmdir(dir);
}

}  // namespace
