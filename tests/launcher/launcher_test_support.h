// Helpers of the launcher tests: a screen that keeps a transcript, scripted keys,
// a scratch directory to run in.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/keyboard.h"
#include "launcher/screen.h"

namespace darvrun {

// The 80 x 25 model, plus a transcript of what was written: text as it came
// (carriage returns left out), "<row,column>" for a cursor move, "<CLS>" for a
// clear, "<key>" where a key was read.
class RecordingScreen : public ScreenModel {
 public:
  void WriteByte(uint8_t byte) override;
  void MoveCursor(int row, int column) override;
  void ClearScreen() override;
  std::string transcript;
};

// Thrown when a test's keys are used up, so a scenario ends instead of hanging.
struct KeysUsedUp {};

class ScriptedKeyboard : public Keyboard {
 public:
  ScriptedKeyboard(std::vector<int> keys, RecordingScreen* screen = nullptr) : keys_(std::move(keys)), screen_(screen) {}
  // The screen as it was at each key read.
  std::vector<std::vector<std::string>> screens;
  // Keys typed while the launcher waits for something else (a printer, a
  // pause), taken by those waits in order.
  std::deque<int> typed;

 protected:
  int NextKey() override;
  std::optional<int> TypedKey() override;

 private:
  std::vector<int> keys_;
  size_t next_ = 0;
  RecordingScreen* screen_;
};

// A scenario on the recording screen with scripted keys; waits take no time and
// note row 18 as it is while they last.
class ScreenScenario : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void UseKeys(std::vector<int> keys);

  RecordingScreen screen;
  std::unique_ptr<ScriptedKeyboard> keyboard;
  std::vector<std::pair<int, std::string>> waits;
};

// The rows of a model screen, 1-based (index 0 unused).
std::vector<std::string> ScreenRows(const ScreenModel& screen);

// Runs the test in a fresh directory and goes back afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  std::filesystem::path path;

 private:
  std::filesystem::path previous_;
};

// Sets an environment variable for one test and puts the old value back.
class Environment {
 public:
  Environment(const char* name, const std::string& value);
  ~Environment();

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes, bool executable = false);

}  // namespace darvrun
