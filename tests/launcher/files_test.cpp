/*
 * Checks file and environment lookups that ignore case on a system that tells cases apart. Names
 * are matched as patterns against real directory entries, so one name can stand for several files,
 * and deletion takes all of them while sparing folders. Where a single answer is needed, the exact
 * spelling wins over the others.
 */
#include "launcher/files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "launcher_test_support.h"

namespace darvrun {
namespace {

namespace fs = std::filesystem;

TEST(MatchesPattern, TakesWildcardsAndIgnoresCase) {
  struct Case {
    // A star may stand for nothing, a question mark needs exactly one character, and the whole
    // name must match. The dollar sign is an ordinary character.
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"report.lis", "REPORT.LIS", true}, {"fastlook.$$$", "FastLook.$$$", true},
      {"report.lis", "report.lis~", false}, {"*.lis", "REPORT.LIS", true},
      {"rep?rt.*", "Report.txt", true},    {"rep?rt.*", "Rept.txt", false},
      {"*", "", true},                     {"?", "", false},
      {"a*b*c", "aXXbYbc", true},          {"a*b", "abc", false},
      {"*.$$$", "x.$$", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesPattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

TEST(DeleteFiles, DeletesEveryOrdinaryFileOfTheNameHoweverItIsSpelled) {
  ScratchDirectory scratch;
  WriteBytes("REPORT.LIS", "a");
  // A second file beside REPORT.LIS, which needs a case-sensitive file system.
  WriteBytes("report.lis", "b");
  WriteBytes("REPORT.LIS.OLD", "c");
  EXPECT_TRUE(FileExists("report.lis"));
  DeleteFiles("report.lis");
  EXPECT_FALSE(FileExists("report.lis"));
  EXPECT_TRUE(fs::exists("REPORT.LIS.OLD"));
}

TEST(DeleteFiles, LeavesAFolderOfThatNameAndItsFilesAlone) {
  ScratchDirectory scratch;
  fs::create_directory("REPORT.LIS");
  WriteBytes("REPORT.LIS/keep.txt", "k");
  EXPECT_FALSE(FileExists("report.lis"));
  DeleteFiles("report.lis");
  EXPECT_TRUE(fs::exists("REPORT.LIS/keep.txt"));
}

TEST(DeleteFiles, TakesAllFilesOfADirectoryNamedWithATrailingSlash) {
  ScratchDirectory scratch;
  fs::create_directories("old/inner");
  WriteBytes("old/a.txt", "a");
  WriteBytes("old/B.LIS", "b");
  // The result keeps the directory part and the spelling found on disk, not that of the pattern.
  EXPECT_EQ(MatchingFiles("old/*.lis"), std::vector<std::string>{"old/B.LIS"});
  DeleteFiles("old/");
  EXPECT_FALSE(fs::exists("old/a.txt"));
  EXPECT_FALSE(fs::exists("old/B.LIS"));
  EXPECT_TRUE(fs::exists("old/inner"));
}

TEST(FindFile, PrefersTheExactSpelling) {
  ScratchDirectory scratch;
  WriteBytes("Report.Lis", "x");
  EXPECT_EQ(FindFile("REPORT.LIS"), "Report.Lis");
  WriteBytes("REPORT.LIS", "y");
  EXPECT_EQ(FindFile("REPORT.LIS"), "REPORT.LIS");
  EXPECT_EQ(FindFile(""), std::nullopt);
  EXPECT_EQ(FindFile("missing.lis"), std::nullopt);
}

TEST(GetEnvironmentValue, ComparesNamesWithoutRegardToCase) {
  setenv("DARVRUN_TEST_Value", "a=b", 1);
  // Only the first equals sign divides name from value, so the value a=b comes back whole.
  EXPECT_EQ(GetEnvironmentValue("darvrun_test_value"), "a=b");
  setenv("DARVRUN_TEST_VALUE", "exact", 1);
  EXPECT_EQ(GetEnvironmentValue("DARVRUN_TEST_VALUE"), "exact");
  EXPECT_EQ(GetEnvironmentValue("DARVRUN_TEST_ABSENT"), "");
  // The two spellings are separate variables, so both have to be removed.
  unsetenv("DARVRUN_TEST_Value");
  unsetenv("DARVRUN_TEST_VALUE");
}

}  // namespace
}  // namespace darvrun
