// Set-up for darvsplt's tests: a headless machine, the console and the split
// state as before a run, and a fresh directory of files for each test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/pc/headless.h"
#include "split/split_state.h"

class SplitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = &pc::InstallHeadless();
    pc::ResetVideo();
    ResetConsoleState();
    ResetSplitState();
    std::string pattern = (std::filesystem::temp_directory_path() / "darvsplt-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory = pattern;
    std::filesystem::current_path(directory);
  }
  void TearDown() override {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(directory);
  }

  static void WriteFileBytes(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string Bytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  // The names in the test's directory, hidden ones included, sorted.
  std::string Listing() const {
    std::string names;
    std::set<std::string> sorted;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
      sorted.insert(entry.path().filename().string());
    for (const auto& name : sorted) names += name + " ";
    return names;
  }
  // True when the action returned by itself, false when the key script ran out.
  template <typename Action>
  static bool RunsToItsEnd(Action action) {
    try {
      action();
      return true;
    } catch (const pc::ScriptEnded&) {
      return false;
    }
  }
  // The whole screen, one line per row with trailing blanks dropped.
  static std::string Screen() {
    std::string text;
    for (int row = 1; row <= pc::kRows; ++row) {
      std::string line = pc::RowText(row);
      line.erase(line.find_last_not_of(' ') + 1);
      text += line + "\n";
    }
    return text;
  }

  pc::HeadlessMachine* machine = nullptr;
  std::filesystem::path directory;
};

// Lines ended by CR LF, as the database file has them.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}
