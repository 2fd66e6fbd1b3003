/*
 * Locates the planner's help file, parses it into topics keyed by context number, and looks topics
 * up for display. FindHelpFile yields a path, Open reads it through Read, and Topic then answers
 * from the map, with a fallback for unknown contexts.
 */
#include "helpfile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
const char* const HelpFileName = "ZDHELP.HLP";
}

bool HelpFile::Read(std::istream& in) {
  topics_.clear();
  std::string line;
  HelpTopic* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Matches only at the line's start; the 7 below skips this prefix. ".topic 12 Saving" gives
    // number 12 and title "Saving".
    if (line.rfind(".topic ", 0) == 0) {
      const char* p = line.c_str() + 7;
      char* end = nullptr;
      const long number = std::strtol(p, &end, 10);
      // A header with no number, or one outside 0 to 65535, also drops the text lines under it
      // until the next good header.
      if (end == p || number < 0 || number > 0xFFFF) {
        current = nullptr;
        continue;
      }
      while (*end == ' ') ++end;
      // A repeated number reuses its entry, and the later title and text replace the earlier.
      current = &topics_[static_cast<int>(number)];
      current->Title = end;
      current->Text.clear();
      continue;
    }
    if (!line.empty() && line[0] == ';') continue;
    if (current) current->Text += line + "\n";
  }
  for (auto& [number, topic] : topics_)
    while (!topic.Text.empty() && topic.Text.back() == '\n') topic.Text.pop_back();
  return !topics_.empty();
}

bool HelpFile::Open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  return Read(in);
}

const HelpTopic& HelpFile::Topic(int context) const {
  static const HelpTopic none{"Help", "No help is available here."};
  auto it = topics_.find(context);
  // Without a topic 0 either, the static text is returned, so the reference stays valid.
  if (it == topics_.end()) it = topics_.find(0);
  return it == topics_.end() ? none : it->second;
}

std::string FindHelpFile(const std::vector<std::string>& programPaths) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_regular_file(HelpFileName, ec)) return HelpFileName;
  std::vector<fs::path> places;
  for (const std::string& program : programPaths) {
    const fs::path dir = fs::path(program).parent_path();
    if (!program.empty() && !dir.empty()) places.push_back(dir / HelpFileName);
  }
  // A second pass, so that each program's own directory is tried before any installation's data
  // directory.
  for (const std::string& program : programPaths) {
    const fs::path dir = fs::path(program).parent_path();
    if (!program.empty() && !dir.empty())
      places.push_back(dir / ZDH_HELP_FROM_BIN / HelpFileName);
  }
  for (const fs::path& place : places)
    if (fs::is_regular_file(place, ec)) return place.string();
  return HelpFileName;
}
