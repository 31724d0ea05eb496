// darvsplt's two new files, with each of the writer's calls made to fail in
// turn by the preload library: the file being written when the failure comes
// stays as it was (the one written before it may be new), the user is told
// which, and no temporary file is left, nor there while a message waits.
#include <gtest/gtest.h>

#include "faults/watching_machine.h"
#include "split/split.h"
#include "split/split_test_support.h"

namespace {

const std::string kSource = Lines({"3", "2", "\"NAME\"", "\"QTY#\"", "\"Smith\"", "\"5\"", "\"smith\"", "\"2\"",
                                   "\"Jones\"", "\"9\""});
const std::string kHeader = Lines({"2", "\"NAME\"", "\"QTY#\""});
const std::string kMatching = Lines({"2"}) + kHeader + Lines({"\"Smith\"", "\"5\"", "\"Jones\"", "\"9\""});
const std::string kOthers = Lines({"1"}) + kHeader + Lines({"\"smith\"", "\"2\""});

class SplitWriters : public SplitTest {
 protected:
  void Fresh() {
    TearDown();
    SetUp();
    machine = watching = &faults::InstallWatchingMachine();
    WriteFileBytes("SRC.DAR", kSource);
    WriteFileBytes("BIG.DAR", "old big\r\n");
    WriteFileBytes("SMALL.DAR", "old small\r\n");
  }
  // The matching records to BIG (written first), the others to SMALL; Enter
  // for every wait after a failure.
  bool Split() {
    machine->Type("src\r2\r4\r4\rYbig\rsmall\r\r\r\r");
    return RunsToItsEnd(RunSplit) && Bytes("BIG.DAR") == kMatching && Bytes("SMALL.DAR") == kOthers &&
           Bytes("SRC.DAR") == kSource;
  }
  // After a failure: the source and SMALL as they were, BIG as it was or saved.
  bool Kept(const faults::Files& before) {
    std::string big = Bytes("BIG.DAR");
    return Bytes("SRC.DAR") == kSource && Bytes("SMALL.DAR") == before.at("SMALL.DAR") &&
           (big == before.at("BIG.DAR") || big == kMatching);
  }
  // Which of the two was saved, and which not.
  bool Told() {
    if (Bytes("BIG.DAR") != kMatching) return watching->Showed("BIG.DAR could not be written: no file was changed.");
    return watching->Showed("SMALL.DAR could not be written and is left as it was.") &&
           watching->Showed("BIG.DAR was saved.");
  }
  faults::WatchingMachine* watching = nullptr;
};

TEST_F(SplitWriters, EveryFailureKeepsTheFileItHitAndIsTold) {
  faults::Writer writer{.name = "darvsplt (both files)",
                        .files = {"BIG.DAR", "SMALL.DAR"},
                        .prepare = [this] { Fresh(); },
                        .run = [this] { return Split(); },
                        .told = [this] { return Told(); },
                        .kept = [this](const faults::Files& before) { return Kept(before); }};
  EXPECT_EQ(faults::CheckEveryFailure(writer).failed, 0);
}

}  // namespace
