// Test support: a simulated game (zdsim) in a scratch directory, one session per driver run,
// and the driver (zdhinout) attached to it through a pty as COM2.
#pragma once

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "scratch.h"

namespace zdtest {

// One record of `zdsim dump`: its kind and its key=value fields (texts unquoted).
struct DumpRecord {
  std::string kind;
  std::map<std::string, std::string> field;
  int Int(const std::string& key) const {
    auto it = field.find(key);
    return it == field.end() ? 0 : std::stoi(it->second);
  }
  std::string Str(const std::string& key) const {
    auto it = field.find(key);
    return it == field.end() ? "" : it->second;
  }
};

inline std::vector<DumpRecord> ParseDump(const std::string& text) {
  std::vector<DumpRecord> records;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    DumpRecord r;
    std::size_t i = line.find(' ');
    r.kind = line.substr(0, i);
    while (i != std::string::npos && i < line.size()) {
      while (i < line.size() && line[i] == ' ') ++i;
      std::size_t eq = line.find('=', i);
      if (eq == std::string::npos) break;
      std::string key = line.substr(i, eq - i), value;
      i = eq + 1;
      if (i < line.size() && line[i] == '"') {
        for (++i; i < line.size() && line[i] != '"'; ++i) {
          if (line[i] == '\\' && i + 1 < line.size()) {
            char n = line[++i];
            if (n == 'n') value += '\n';
            else if (n == 'x' && i + 2 < line.size()) {
              value += static_cast<char>(std::stoi(line.substr(i + 1, 2), nullptr, 16));
              i += 2;
            } else value += n;
          } else {
            value += line[i];
          }
        }
        ++i;
      } else {
        std::size_t end = line.find(' ', i);
        value = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end;
      }
      r.field[key] = value;
    }
    records.push_back(r);
  }
  return records;
}

class SimGame {
 public:
  // Creates a game with `zdsim new game.zds <options>` in the current directory.
  explicit SimGame(const std::string& newOptions = "") {
    Shell(Bin("zdsim") + " new game.zds " + newOptions);
  }
  // The game already in the current directory's game.zds.
  struct InFolder {};
  explicit SimGame(InFolder) {}

  static std::string Bin(const std::string& program) {
    return std::string(ZDTEST_BIN_DIR) + "/" + program;
  }

  static std::string Shell(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
  }

  std::vector<DumpRecord> Dump() const { return ParseDump(Shell(Bin("zdsim") + " dump game.zds")); }
  std::vector<DumpRecord> Dump(const std::string& kind) const {
    std::vector<DumpRecord> out;
    for (const DumpRecord& r : Dump())
      if (r.kind == kind) out.push_back(r);
    return out;
  }

  // The bytes the game received in the last session.
  std::string Received() const { return Shell(Bin("zdsim") + " transcript session.log"); }

  // Starts one session of the game; the driver then runs against it.
  bool Serve(const std::string& switches = "") {
    sim_ = std::make_unique<Child>();
    std::vector<std::string> argv = {Bin("zdsim"), "serve", "game.zds", "--pty",
                                     "--transcript", "session.log"};
    std::istringstream words(switches);
    for (std::string w; words >> w;) argv.push_back(w);
    if (!sim_->Start(argv, "")) return false;
    if (!sim_->WaitForOutput("\n", 20000)) return false;
    std::string out = sim_->Output();
    pty_ = out.substr(0, out.find('\n'));
    return !pty_.empty();
  }

  int EndSession() { return sim_ ? sim_->Wait(30000) : -1; }

  // Starts the driver for `phase` attached to the served game.
  std::unique_ptr<Child> StartDriver(const std::string& phase) {
    auto d = std::make_unique<Child>();
    d->Start({Bin("zdhinout"), phase}, "", {"ZDH_COM2=" + pty_, "ZDH_SPEAKER=off"});
    return d;
  }

 private:
  std::unique_ptr<Child> sim_;
  std::string pty_;
};

}  // namespace zdtest
