// zdsim serve --pty: a pty whose slave path comes alone on the first line of stdout.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs cmd through the shell and returns all it writes to stdout; the exit status is dropped, so
// callers judge by the text alone.
std::string Output(const std::string& cmd) {
  std::string out;
  FILE* f = popen(cmd.c_str(), "r");
  char b[4096];
  size_t n;
  while ((n = fread(b, 1, sizeof b, f)) > 0) out.append(b, n);
  pclose(f);
  return out;
}

struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char t[] = "/tmp/zdsim_test_XXXXXX";
    path = mkdtemp(t);
  }
  ~TempDir() { std::system(("rm -rf " + path).c_str()); }
};

// Reads from fd until text has arrived (or 30 s pass, as a guard).
bool ReadUntil(int fd, const std::string& text, std::string& got) {
  // Each pass counts as 100 ms even when poll returns at once with data, so there are at most 300
  // passes.
  for (int waited = 0; waited < 30000; waited += 100) {
    if (got.find(text) != std::string::npos) return true;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char b[1024];
    ssize_t n = read(fd, b, sizeof b);
    // End of file or a read error ends the wait early; the search after the loop still finds text
    // that came with the last bytes.
    if (n <= 0) break;
    got.append(b, size_t(n));
  }
  return got.find(text) != std::string::npos;
}

// Ends the server if a check gives up early, so that no test leaves it behind.
struct Child {
  // Above zero only while a server is left to end. The tests set it back to -1 once they have
  // reaped the process, because its number may then be reused and kill with -1 would signal every
  // process it can reach.
  pid_t pid = -1;
  ~Child() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

TEST(PtyMode, ServesSessionsOnThePtyItPrints) {
  TempDir dir;
  std::string state = dir.path + "/g.state", transcript = dir.path + "/t.log";
  ASSERT_EQ(std::system((std::string(ZDSIM_BINARY) + " new " + state + " --seed 3").c_str()), 0);

  int out[2];
  ASSERT_EQ(pipe(out), 0);
  Child child;
  // Both copies of the number are set in one step, so the guard covers the server from the moment
  // it exists.
  pid_t pid = child.pid = fork();
  if (pid == 0) {
    // The server's stdout becomes the pipe, which is how the test learns the path of the pty.
    dup2(out[1], 1);
    close(out[0]);
    execl(ZDSIM_BINARY, "zdsim", "serve", state.c_str(), "--pty", "--sessions", "2", "--transcript",
          transcript.c_str(), nullptr);
    // Reached only if execl fails; _exit stops the child here, so it neither goes on with the test
    // nor flushes stdio buffers copied from the parent.
    _exit(127);
  }
  // With the parent's write end closed, a server that dies before printing gives end of file
  // instead of a read that blocks forever.
  close(out[1]);
  std::string first;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') first += c;
  ASSERT_EQ(first.rfind("/dev/pts/", 0), 0u) << first;

  // O_NOCTTY keeps the pty from becoming the test's controlling terminal.
  int fd = open(first.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios t{};
  tcgetattr(fd, &t);
  // Raw mode turns off echo, line buffering and the translation of carriage returns. With echo on,
  // the game's own output would come back to it as keystrokes.
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  // Two calls on the same line: the second one sees the first one's order and the
  // maintenance run in between.
  std::string sent;
  for (int call = 0; call < 2; ++call) {
    std::string got;
    const std::string rate = call == 0 ? "42" : "43";
    // keys[i] is sent first and waits[i] is the text that must follow it, so the two arrays have
    // to stay in step.
    const std::string keys[] = {"\r", "\r", "\r", "\r", "n\r", "y\r", "n\r", "y\r", "p; t; " + rate + "; q\r", "q; y\r"};
    const char* waits[] = {"Press Return", "Introduction", "(Press Return)", "undeleted reports", "delete ALL",
                           "undeleted messages", "delete ALL", "MAIN COMMAND", "MAIN COMMAND", "back to"};
    for (size_t i = 0; i < 10; ++i) {
      // Without messages, the "y" of step 4's question about reports is step 7, which leads
      // straight to the main command.
      if (call == 1 && (i == 5 || i == 6)) continue;  // no messages came during maintenance
      ASSERT_EQ(write(fd, keys[i].data(), keys[i].size()), ssize_t(keys[i].size()));
      sent += keys[i];
      ASSERT_TRUE(ReadUntil(fd, waits[i], got)) << "waiting for " << waits[i] << " in\n" << got;
      // Cuts just past the start of the match, so the same occurrence cannot satisfy the next
      // wait. Steps 7 and 8 both wait for MAIN COMMAND, and step 8 would otherwise pass on the old
      // prompt.
      got = got.substr(got.find(waits[i]) + 1);
    }
    if (call == 0) {
      // A separate process changes the state file while the server is still running, so the first
      // call's tax rate must already be saved and the second call must start from the new
      // contents.
      EXPECT_EQ(std::system((std::string(ZDSIM_BINARY) + " advance " + state).c_str()), 0);
      EXPECT_NE(Output(std::string(ZDSIM_BINARY) + " dump " + state).find(" taxrate=42 "), std::string::npos);
    }
  }
  close(fd);
  int status = 0;
  // No signal is sent: the server has to end by itself after its two sessions, with exit status 0.
  waitpid(pid, &status, 0);
  child.pid = -1;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  close(out[0]);

  std::string dump = Output(std::string(ZDSIM_BINARY) + " dump " + state);
  EXPECT_NE(dump.find(" taxrate=43 "), std::string::npos) << dump.substr(0, 200);
  EXPECT_NE(dump.find(" year=3013 "), std::string::npos);
  // sent holds the keys of both calls without the skipped steps, so the transcript must give back
  // both sessions byte for byte.
  EXPECT_EQ(Output(std::string(ZDSIM_BINARY) + " transcript " + transcript), sent);
}

// The transcript's last note tells how long the game took over its answers: with a pause
// before every answer, at least those pauses, and never more than the session lasted.
TEST(PtyMode, TranscriptNotesTheTimeTheGameTookToAnswer) {
  TempDir dir;
  std::string state = dir.path + "/g.state", transcript = dir.path + "/t.log";
  ASSERT_EQ(std::system((std::string(ZDSIM_BINARY) + " new " + state + " --seed 3").c_str()), 0);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  Child child;
  pid_t pid = child.pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    execl(ZDSIM_BINARY, "zdsim", "serve", state.c_str(), "--pty", "--delay-ms", "40",
          "--transcript", transcript.c_str(), nullptr);
    _exit(127);
  }
  close(out[1]);
  std::string path;
  char c;
  while (read(out[0], &c, 1) == 1 && c != '\n') path += c;
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios t{};
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  // Started before the first key and read after the server has exited, so the measured span
  // encloses every answer to a key.
  auto begun = std::chrono::steady_clock::now();
  const std::string keys[] = {"\r", "\r", "\r", "\r", "n\r", "y\r", "n\r", "y\r", "q; y\r"};
  const char* waits[] = {"Press Return", "Introduction", "(Press Return)", "undeleted reports",
                         "delete ALL", "undeleted messages", "delete ALL", "MAIN COMMAND", "back to"};
  std::string got;
  for (size_t i = 0; i < 9; ++i) {
    ASSERT_EQ(write(fd, keys[i].data(), keys[i].size()), ssize_t(keys[i].size()));
    ASSERT_TRUE(ReadUntil(fd, waits[i], got)) << "waiting for " << waits[i] << " in\n" << got;
    got = got.substr(got.find(waits[i]) + 1);
  }
  close(fd);
  waitpid(pid, nullptr, 0);
  child.pid = -1;
  double lasted = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
  close(out[0]);
  std::ifstream in(transcript);
  // note is overwritten by each matching line, which leaves the last one.
  std::string line, note;
  while (std::getline(in, line))
    if (line.rfind("# answering took ", 0) == 0) note = line;
  ASSERT_FALSE(note.empty());
  // atol stops at the first character after the digits, so whatever follows the number does no
  // harm.
  long ms = std::atol(note.c_str() + std::strlen("# answering took "));
  // Nine keystroke strings are sent and each waits for an answer, so the pauses alone come to at
  // least 9 x 40 = 360 ms.
  EXPECT_GE(ms, 9 * 40) << note;
  EXPECT_LE(ms, lasted) << note;
}

}  // namespace
