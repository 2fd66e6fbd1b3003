// Test support for the builder: a scratch directory per test, a fatal exit that throws, and a
// capture made of sections that each test changes where its rule lives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "errorexit_throws.h"
#include "scratch.h"
#include "zdhinout.h"

// What ErrorExit throws: the message the program would show.
using BuildError = zdtest::FatalExit;

// A line with each text placed at its column (blanks between).
std::string Columns(std::initializer_list<std::pair<int, std::string>> fields);

std::string PlanetRow(int x, int y, const std::string& name = "Terra", const std::string& owner = " #3 ",
                      int maxProd = 80, int armies = 6, int grBats = 2, int currProd = 40,
                      int stored = 50, const std::string& scout = "3011");
std::vector<std::string> DetailBlock(const std::string& location, int spent, int available,
                                     std::vector<std::string> builds = {});
std::string BuildLine(int count, const std::string& name, bool first = false);
std::string StarbaseRow(int number, const std::string& at, const std::string& to,
                        const std::string& orders = "Halt");
std::vector<std::string> FleetEntry(int number, const std::string& at = "(4,5)",
                                    const std::string& units = "DD:2  CA:1",
                                    const std::string& mission = "Move to (8,9)  ETA: 3",
                                    bool solar = false, int speed = 4, int roe = 6);

// A whole capture in the game's layout, one vector of lines per section.
struct Capture {
  Capture();
  std::vector<std::string> header, report, planetList, status, empires, details, starbases,
      fleets, tail;
  // The bytes as the input phase records them (lines end in CR CR LF).
  std::string Text() const;
};

// Every test runs in a fresh directory of its own, with the tables as at program start.
class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes the capture as INPUT.ZDH and builds; the error message when the build stops.
  std::optional<std::string> Build(const std::string& bytes);
  std::optional<std::string> Build(const Capture& c) { return Build(c.Text()); }
  // Builds and expects success.
  void BuildOk(const Capture& c);
  // The driver's fatal exit closes the capture; the tests' one only throws.
  static void CloseCapture();
  static std::string ReadFileBytes(const std::string& name) { return zdtest::ReadFile(name); }
  static void WriteFileBytes(const std::string& name, const std::string& bytes) {
    zdtest::WriteFile(name, bytes);
  }

  std::optional<zdtest::ScratchDir> dir_;
};
