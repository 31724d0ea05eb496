// darvcsv's two writers, the CSV file out and the database file in, with each
// of their calls made to fail in turn by the preload library: the old file
// stays byte for byte, the refusal is told and no temporary file is left.
#include <gtest/gtest.h>

#include <sstream>

#include "csv/darvcsv.h"
#include "faults/fault_plan.h"
#include "screen_test_support.h"

namespace {

const std::string kDatabase = "1\r\n2\r\n\"ITEM\"\r\n\"QTY#\"\r\n\"Bolt\"\r\n\"10\"\r\n";
const std::string kCsv = "ITEM,QTY#\r\nBolt,10\r\n";

std::ostringstream messages;
int status = 0;

void Fresh(const faults::Files& files) {
  EnterScratchDirectory();
  for (const auto& [name, bytes] : files) WriteFileBytes(name, bytes);
  messages.str("");
}

// "darvcsv: FILE: could not be written (the reason); nothing changed".
bool Refused(const std::string& file) {
  const std::string told = messages.str();
  return status == 1 && told.starts_with("darvcsv: " + file + ": could not be written (") &&
         told.ends_with("); nothing changed\n");
}

TEST(DarvcsvWriters, EveryFailureKeepsTheOldFileAndIsTold) {
  const faults::Writer writers[] = {
      {.name = "darvcsv export",
       .files = {"OUT.CSV"},
       .prepare = [] { Fresh({{"STOCK.DAR", kDatabase}, {"OUT.CSV", "an earlier export\r\n"}}); },
       .run =
           [] {
             status = ExportCsv("STOCK", "OUT.CSV", {}, messages);
             return status == 0 && FileBytes("OUT.CSV") == kCsv;
           },
       .told = [] { return Refused("OUT.CSV"); }},
      {.name = "darvcsv import",
       .files = {"STOCK.DAR"},
       .prepare = [] { Fresh({{"IN.CSV", kCsv}, {"STOCK.DAR", "an earlier database\r\n"}}); },
       .run =
           [] {
             status = ImportCsv("IN.CSV", "STOCK", {.force = true}, messages);
             return status == 0 && FileBytes("STOCK.DAR") == kDatabase;
           },
       .told = [] { return Refused("STOCK.DAR"); }},
      // Without --force only a new file is written, its name claimed by a link.
      {.name = "darvcsv import of a new database",
       .files = {"STOCK.DAR"},
       .prepare = [] { Fresh({{"IN.CSV", kCsv}}); },
       .run =
           [] {
             status = ImportCsv("IN.CSV", "STOCK", {}, messages);
             return status == 0 && FileBytes("STOCK.DAR") == kDatabase;
           },
       .told = [] { return Refused("STOCK.DAR"); },
       .alsoWithNoOldFiles = false},
  };
  for (const faults::Writer& writer : writers) EXPECT_EQ(faults::CheckEveryFailure(writer).failed, 0) << writer.name;
}

}  // namespace
