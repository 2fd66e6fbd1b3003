// Test support for the map: graphics headless on the virtual clock, the speaker recorded,
// a player whose clicks and keys reach a running map through the mouse driver and the
// keyboard, and the screen read back as rows of colour digits.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "actionboxes.h"
#include "clock.h"
#include "conio.h"
#include "dispatch.h"
#include "graphics.h"
#include "layout.h"
#include "legends.h"
#include "mapstate.h"
#include "maprun.h"
#include "messages.h"
#include "mousedriver.h"
#include "numberstrip.h"
#include "plannerstate.h"
#include "sectors.h"
#include "speaker.h"
#include "tone.h"
#include "zdcomm.h"

namespace zdtest {

// The speaker's changes: each frequency with the virtual time it started.
class ToneLog : public audioplat::ToneSink {
 public:
  void Play(double hz) override { changes.push_back({dosplat::CurrentClock().Millis(), hz}); }
  std::vector<std::pair<uint64_t, double>> changes;
};

// A player at the map: each round of the event loop asks the keyboard once, and then the
// player does the next step: a click (seen in the next round), a key, or a look at the screen.
// With nothing left to do the player presses Esc.
class MapPlayer : public dosplat::Keyboard {
 public:
  void Click(int x, int y, int button = 0) {
    steps_.push_back([=] {
      mouseplat::FeedClick(x, y, button);
      return 0;
    });
  }
  // A click in the middle of an action box of the running map.
  void ClickBox(int box, int button = 0) {
    steps_.push_back([=] {
      mouseplat::FeedClick(ActionBox->MidX(box), ActionBox->MidY(box), button);
      return 0;
    });
  }
  void Key(int key) {
    steps_.push_back([=] { return key; });
  }
  void Look(std::function<void()> look) {
    steps_.push_back([look] {
      look();
      return 0;
    });
  }

  bool Hit() override {
    ++rounds;
    if (pending_ != 0) return true;
    if (steps_.empty()) {
      pending_ = 27;
      return true;
    }
    auto step = steps_.front();
    steps_.pop_front();
    pending_ = step();
    return pending_ != 0;
  }
  int Get() override {
    if (pending_ == 0 && !Hit()) return 27;
    const int key = pending_;
    pending_ = 0;
    ++keysTaken;
    return key;
  }

  int rounds = 0;
  int keysTaken = 0;

 private:
  std::deque<std::function<int()>> steps_;
  int pending_ = 0;
};

// The colour index of every pixel of a screen rectangle, one hex digit each.
inline std::vector<std::string> Colours(int x0, int y0, int x1, int y1) {
  viewporttype saved;
  getviewsettings(&saved);
  setviewport(0, 0, getmaxx(), getmaxy(), 1);
  std::vector<std::string> rows;
  for (int y = y0; y <= y1; ++y) {
    std::string row;
    for (int x = x0; x <= x1; ++x) row += "0123456789abcdef"[getpixel(x, y) & 15];
    rows.push_back(row);
  }
  setviewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
  return rows;
}

inline int Pixel(int x, int y) {
  const char c = Colours(x, y, x, y)[0][0];
  return c <= '9' ? c - '0' : c - 'a' + 10;
}

// The colours present in a rectangle, 0 left out.
inline std::string Inks(int x0, int y0, int x1, int y1) {
  std::string inks;
  for (const std::string& row : Colours(x0, y0, x1, y1))
    for (char c : row)
      if (c != '0' && inks.find(c) == std::string::npos) inks += c;
  return inks;
}

// Two pictures alike; else where they first differ.
inline ::testing::AssertionResult SameArea(const std::vector<std::string>& a,
                                           const std::vector<std::string>& b) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (std::size_t r = 0; r < a.size(); ++r)
    if (a[r] != b[r])
      return ::testing::AssertionFailure() << "row " << r << ":\n  " << a[r] << "\n  " << b[r];
  return ::testing::AssertionSuccess();
}

class MapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dosplat::InstallClock(&clock_);
    dosplat::InstallKeyboard(&player);
    pcplat::InstallSpeaker();
    pcplat::SetSpeakerSink(&tones);
    setenv("ZDH_GRAPHICS", "headless", 1);
    unsetenv("ZDH_MOUSE");
    unsetenv("ZDH_SCREENSHOT");
    EGAModeOn = 0;
    LastFleetMode = 0;
    ReturnX = ReturnY = ReturnFleet = 0;
  }
  void TearDown() override {
    Stop();
    pcplat::SetSpeakerSink(nullptr);
    dosplat::InstallKeyboard(nullptr);
    dosplat::InstallClock(nullptr);
    unsetenv("ZDH_GRAPHICS");
    unsetenv("ZDH_MOUSE");
    EGAModeOn = 0;
  }

  // A map run started and left waiting: the test clicks through MouseActivity itself.
  void Start(int view, int asset = 0) {
    View = view;
    Asset = asset;
    ASSERT_TRUE(MapRunStart());
    running_ = true;
    ReturnPlanet = ReturnFleet = ReturnX = ReturnY = ReturnOn = 0;
  }
  void Stop() {
    if (!running_) return;
    running_ = false;
    MapRunRelease();
    MapRunEnd();
  }

  void Click(int x, int y) {
    MouseX = x;
    MouseY = y;
    MouseActivity();
  }
  void ClickSector(int X, int Y) { Click(SectorX(X), SectorY(Y)); }
  void ClickBox(int box) { Click(ActionBox->MidX(box), ActionBox->MidY(box)); }

  // The message area as it is now.
  std::vector<std::string> MessageArea() {
    return Colours(MapWidth + 1, ActionBox->Bottom + 10, MaxX, FleetTop - 1);
  }
  // What the message area shows for these lines in this colour (written over what it shows:
  // look at the area first).
  std::vector<std::string> MessageOf(const std::vector<std::string>& lines, int color = WHITE) {
    ShowMessage(lines, color);
    return MessageArea();
  }
  // The message area shows these lines in this colour, and nothing else.
  ::testing::AssertionResult Shows(const std::vector<std::string>& lines, int color = WHITE) {
    const auto now = MessageArea();
    return SameArea(now, MessageOf(lines, color));
  }
  bool MessageAreaBlank() {
    for (const std::string& row : MessageArea())
      if (row.find_first_not_of('0') != std::string::npos) return false;
    return true;
  }

  // Tones sounded: the frequencies in order.
  std::vector<double> Tones() const {
    std::vector<double> hz;
    for (auto [ms, f] : tones.changes)
      if (f != 0) hz.push_back(f);
    return hz;
  }

  dosplat::VirtualClock clock_;
  MapPlayer player;
  ToneLog tones;
  bool running_ = false;
};

}  // namespace zdtest
