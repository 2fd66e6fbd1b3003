#include "turnfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "capture.h"
#include "gzipbytes.h"
#include "safefile.h"
#include "sections.h"
#include "zdhinout.h"

namespace {

PackedTurn Packed;

struct TurnFile {
  const char* name;
  const char* mode;
  const char* unopened;  // the message when its new file cannot be made
};

const TurnFile TurnFiles[3] = {
    {"REPORT.ZDH", "wb", "Unable to open REPORT.ZDH file for output"},
    {"CONFIG.ZDH", "wt", "Unable to open CONFIG.ZDH for output"},
    {"DATABASE.ZDH", "wb", "Unable to open DATABASE.ZDH file for output"},
};

[[noreturn]] void Refused(const char* what, int error, const char* tail) {
  char msg[200];
  std::snprintf(msg, sizeof msg, "%s (%s)%s", what, std::strerror(error ? error : EIO), tail);
  ErrorExit(msg);
}

}  // namespace

void PackCapture() {
  Packed = PackedTurn{};
  // The capture and the report are never in memory at once, plain: the scan goes on from
  // the copy that is kept.
  if (GzipBytes(CaptureBytes(), Packed.Files[0])) ScanFromPacked(Packed.Files[0]);
}

void SaveTurnFiles(int16_t year) {
  const int16_t yearOnDisk = CurrYear;
  CurrYear = year;
  std::string bytes[3] = {TakeReportBytes(), CFGDataText(), std::string()};
  // The report is packed first, while little else is in memory.
  bool packed = !Packed.Files[0].empty() && GzipBytes(bytes[0], Packed.Files[1]);
  bytes[2] = BaseBytes();
  std::unique_ptr<SafeFile> out[3];
  SafeFile* files[3];
  for (int i = 0; i < 3; ++i) {
    out[i] = std::make_unique<SafeFile>(TurnFiles[i].name, TurnFiles[i].mode);
    if (!out[i]->ok()) {
      const int error = out[i]->error();
      CurrYear = yearOnDisk;  // the fatal exit saves the configuration that is on the disk
      Refused(TurnFiles[i].unopened, error, ".");
    }
    std::fwrite(bytes[i].data(), 1, bytes[i].size(), out[i]->get());
    files[i] = out[i].get();
  }
  if (!SafeFile::CommitTogether(files, 3)) {
    const int error = errno;
    CurrYear = yearOnDisk;
    Refused("Unable to write REPORT.ZDH, CONFIG.ZDH and DATABASE.ZDH", error,
            "; the old files are kept.");
  }
  std::string().swap(bytes[0]);
  Packed.Whole = packed && GzipBytes(bytes[2], Packed.Files[2]);
}

const PackedTurn& TurnToKeep() { return Packed; }
