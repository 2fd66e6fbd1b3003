// ZDHELP.HLP: the planner's help topics, keyed by help context number.
//
// A text file. Lines starting with ';' are comments. A line ".topic N Title" starts the topic
// of help context N; the lines up to the next ".topic" are its text, shown as written.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

struct HelpTopic {
  std::string Title;
  std::string Text;
};

class HelpFile {
 public:
  // Reads the topics; false when the stream holds no topic at all.
  bool Read(std::istream& in);
  // Opens and reads the file; false when it is absent, unreadable or holds no topic.
  bool Open(const std::string& path);
  bool Has(int context) const { return topics_.count(context) != 0; }
  // The topic of a context; a context without one gets topic 0.
  const HelpTopic& Topic(int context) const;

 private:
  std::map<int, HelpTopic> topics_;
};

// Where the help file is: the current directory first, then beside the program, then in the
// data directory of the installation the program belongs to (share/zdhelper next to its bin
// directory). `programPaths` are the program as it was started (argv[0]) and as the system
// knows it; empty ones are skipped. When the file is nowhere, its plain name, which fails to
// open.
std::string FindHelpFile(const std::vector<std::string>& programPaths);
