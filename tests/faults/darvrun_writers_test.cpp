// darvrun's one writer, the copy of the report to a printer port that names a
// regular file (added to, as darv adds to it), with each of its calls made to
// fail in turn by the preload library: what was printed before stays and the
// user is told on the error line.
#include <gtest/gtest.h>

#include <optional>

#include "faults/fault_plan.h"
#include "launcher/report_options.h"
#include "launcher_test_support.h"

namespace darvrun {
namespace {

const std::string kReport = "the report\r\n", kPrintedBefore = "printed before\r\n";

class DarvrunWriters : public ScreenScenario {
 protected:
  void Fresh() {
    scratch.reset();
    scratch.emplace();
    WriteBytes("REPORT.LIS", kReport);
    WriteBytes("LPT1.OUT", kPrintedBefore);
    screen.transcript.clear();
    UseKeys({});
  }
  bool Copy() {
    CopyFileTo("REPORT.LIS", "LPT1");
    return !Told() && ReadBytes("LPT1.OUT") == kPrintedBefore + kReport;
  }
  bool Told() const { return screen.transcript.find("*** ERROR ***  ") != std::string::npos; }

  Environment lpt1{"LPT1", "LPT1.OUT"};
  std::optional<ScratchDirectory> scratch;
};

// The printer's file is the printer's stand-in: a failed copy may leave the
// part it printed, as a printer would, after what was printed before. A
// missing one is created as a printer's spool would be: only the copy onto an
// existing file is run.
TEST_F(DarvrunWriters, EveryFailureKeepsWhatWasPrintedAndIsTold) {
  faults::Writer writer{.name = "darvrun copy to LPT1",
                        .files = {"LPT1.OUT", "REPORT.LIS"},
                        .prepare = [this] { Fresh(); },
                        .run = [this] { return Copy(); },
                        .told = [this] { return Told(); },
                        .kept =
                            [](const faults::Files& before) {
                              return ReadBytes("REPORT.LIS") == kReport &&
                                     ReadBytes("LPT1.OUT").starts_with(before.at("LPT1.OUT"));
                            },
                        .alsoWithNoOldFiles = false};
  EXPECT_EQ(faults::CheckEveryFailure(writer).failed, 0);
}

}  // namespace
}  // namespace darvrun
