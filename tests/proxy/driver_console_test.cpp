// The driver's own console shows the game's PC characters as the host terminal takes them:
// UTF-8 under a UTF-8 locale, the bytes themselves otherwise. The driver is attached to a
// unix socket this test serves, as the gateway's line would be.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "process.h"
#include "scratch.h"
#include "simgame.h"

namespace {

TEST(DriverConsole, ShowsThePcCharactersAsTheTerminalTakesThem) {
  struct Case {
    const char* locale;
    std::string shown;
  } cases[] = {
      {"C.UTF-8", "\u2554\u2550\u2557 Caf\u00e9 \u2591"},
      {"C", "\xC9\xCD\xBB Caf\x82 \xB0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    zdtest::ScratchDir dir;
    zdtest::WriteFile("CONFIG.ZDH", "1 2 0 3000 0 3000");
    std::string path = dir.path() + "/line";
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener, 1), 0);

    zdtest::Child driver;
    driver.Start({zdtest::SimGame::Bin("zdhinout"), "input"}, "",
                 {"ZDH_COM2=unix:" + path, "ZDH_SPEAKER=off", "LC_ALL=" + std::string(c.locale)});
    ASSERT_TRUE(driver.WaitForOutput("Press any key to continue.", 30000)) << driver.Output();
    driver.Type(" ");
    int game = accept(listener, nullptr, nullptr);
    ASSERT_GE(game, 0);
    char first = 0;  // the phase begins with a Return, once the driver's port is open
    ASSERT_EQ(read(game, &first, 1), 1);
    EXPECT_EQ(first, '\r');
    const char screen[] = "\xC9\xCD\xBB Caf\x82 \xB0\r\n";
    ASSERT_EQ(write(game, screen, sizeof screen - 1), static_cast<ssize_t>(sizeof screen - 1));
    EXPECT_TRUE(driver.WaitForOutput(c.shown, 30000)) << driver.Output();
    // ESC at the waits until the input phase is abandoned, then the key that ends it.
    for (int presses = 0; presses < 20 && !driver.WaitForOutput("Press any key to end this program.", 1000);
         ++presses)
      driver.Type("\x1b");
    driver.Type(" ");
    EXPECT_EQ(driver.Wait(30000), 1);
    close(game);
    close(listener);
  }
}

}  // namespace
