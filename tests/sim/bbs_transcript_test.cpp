// The BBS's transcript: what is typed at its password question is recorded as stars, whether it
// comes in a chunk of its own or typed ahead with the name, and the rest as it came.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bbs.h"
#include "transcript.h"

namespace {

// The caller's keys in the chunks a line would bring them, each recorded as it is read.
class ChunkPort : public zdsim::Port {
 public:
  ChunkPort(std::vector<std::string> chunks, zdsim::Transcript& t) : chunks_(std::move(chunks)), t_(t) {}
  int Get() override {
    while (pos_ == chunk_.size()) {
      if (next_ == chunks_.size()) return -1;
      if (!path.empty()) before.push_back(zdsim::TranscriptBytes(path));
      chunk_ = chunks_[next_++];
      pos_ = 0;
      t_.Received(chunk_.data(), chunk_.size());
    }
    return (unsigned char)chunk_[pos_++];
  }
  void Put(const char* d, size_t n) override {
    out.append(d, n);
    t_.Sent(n);
  }
  std::string out;
  std::string path;                 // set: the transcript's bytes are read before each chunk
  std::vector<std::string> before;  // what they were

 private:
  std::vector<std::string> chunks_;
  zdsim::Transcript& t_;
  std::string chunk_;
  size_t next_ = 0, pos_ = 0;
};

struct Call {
  const char* name;
  std::vector<std::string> chunks;
  std::string recorded;  // the bytes the transcript gives back
  bool saidGoodbye;
};

void PrintTo(const Call& c, std::ostream* os) { *os << c.name; }

class BbsTranscript : public ::testing::TestWithParam<Call> {};

TEST_P(BbsTranscript, ThePasswordIsStarred) {
  char dir[] = "/tmp/zdsim_bbs_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/bbs.transcript";
  std::string out;
  zdsim::Session::End end;
  {
    zdsim::Transcript t;
    ASSERT_TRUE(t.Open(path));
    ChunkPort port(GetParam().chunks, t);
    zdsim::Bbs bbs("", zdsim::Switches{}, port, &t);
    end = bbs.Run();
    t.Note("call over");
    out = port.out;
  }
  EXPECT_EQ(end == zdsim::Session::End::Left, GetParam().saidGoodbye);
  EXPECT_EQ(zdsim::TranscriptBytes(path), GetParam().recorded);
  std::ifstream in(path);
  std::stringstream file;
  file << in.rdbuf();
  EXPECT_EQ(file.str().find("s3cr"), std::string::npos) << file.str();
  EXPECT_EQ(out.find("s3cr"), std::string::npos) << "echoed as stars";
  // The logon's lines in the order they came: the banner sent before the name came.
  EXPECT_LT(file.str().find("#> "), file.str().find("Bob")) << file.str();
  EXPECT_EQ(file.str().substr(file.str().rfind('#')), "# call over\n");
  std::system((std::string("rm -rf ") + dir).c_str());
}

TEST(BbsTranscript, WhatIsNoPartOfThePasswordIsWrittenAsItIsRead) {
  char dir[] = "/tmp/zdsim_bbs_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/bbs.transcript";
  {
    zdsim::Transcript t;
    ASSERT_TRUE(t.Open(path));
    ChunkPort port({"Bob\r", "s3c", "r3t\rG", "\r"}, t);
    port.path = path;
    zdsim::Bbs bbs("", zdsim::Switches{}, port, &t);
    EXPECT_EQ(bbs.Run(), zdsim::Session::End::Left);
    // The password's first chunk is held until its Return has come.
    const std::vector<std::string> want = {"", "Bob\r", "Bob\r", "Bob\r******\rG"};
    EXPECT_EQ(port.before, want);
  }
  EXPECT_EQ(zdsim::TranscriptBytes(path), "Bob\r******\rG\r");
  std::system((std::string("rm -rf ") + dir).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Logons, BbsTranscript,
    ::testing::Values(
        Call{"EachLineInAChunk", {"Bob\r", "s3cr3t\r", "G\r"}, "Bob\r******\rG\r", true},
        Call{"TypedAheadWithTheName", {"Bob\rs3cr3t\rG\r"}, "Bob\r******\rG\r", true},
        Call{"KeyByKeyWithLineFeeds", {"B", "ob\r\n", "s", "3", "cr", "3t\r\n", "G\r\n"},
             "Bob\r\n******\r\nG\r\n", true},
        Call{"ABackspaceAndAnEmptyName", {"\r", "Bob\r", "s3cX\x7fr3t\r", "G\r"}, "\rBob\r********\rG\r", true},
        Call{"TheLineClosesInThePassword", {"Bob\r", "s3cr"}, "Bob\r****", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
