#include "launcher_test_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "launcher/report_options.h"

namespace darvrun {

void RecordingScreen::WriteByte(uint8_t byte) {
  if (byte != '\r') transcript += static_cast<char>(byte);
  ScreenModel::WriteByte(byte);
}

void RecordingScreen::MoveCursor(int row, int column) {
  transcript += "<" + std::to_string(row) + "," + std::to_string(column) + ">";
  ScreenModel::MoveCursor(row, column);
}

void RecordingScreen::ClearScreen() {
  transcript += "<CLS>";
  ScreenModel::ClearScreen();
}

int ScriptedKeyboard::NextKey() {
  // Noted before the check for used-up keys, so the read that throws still leaves its rows and its
  // "<key>".
  if (screen_) {
    screens.push_back(ScreenRows(*screen_));
    screen_->transcript += "<key>";
  }
  if (next_ == keys_.size()) throw KeysUsedUp{};
  return keys_[next_++];
}

std::optional<int> ScriptedKeyboard::TypedKey() {
  if (typed.empty()) return std::nullopt;
  int key = typed.front();
  typed.pop_front();
  return key;
}

void ScreenScenario::SetUp() {
  SetScreen(screen);
  SetSecondTickWait([this](int count) { waits.emplace_back(count, screen.Row(18)); });
}

// The wait captured a pointer to this fixture, which does not outlive its test.
void ScreenScenario::TearDown() { SetSecondTickWait(nullptr); }

void ScreenScenario::UseKeys(std::vector<int> keys) {
  keyboard = std::make_unique<ScriptedKeyboard>(std::move(keys), &screen);
  SetKeyboard(*keyboard);
}

std::vector<std::string> ScreenRows(const ScreenModel& screen) {
  std::vector<std::string> rows{""};
  for (int row = 1; row <= kScreenRows; ++row) rows.push_back(screen.TrimmedRow(row));
  return rows;
}

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "darvrun-test-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, hence the modifiable string.
  path = mkdtemp(pattern.data());
  std::filesystem::current_path(path);
}

ScratchDirectory::~ScratchDirectory() {
  // Step out first, so that the process is not left in a deleted folder.
  std::filesystem::current_path(previous_);
  std::filesystem::remove_all(path);
}

Environment::Environment(const char* name, const std::string& value) : name_(name) {
  // An unset variable leaves old_ without a value, which the destructor tells apart from one set
  // to an empty text.
  if (const char* old = getenv(name)) old_ = old;
  setenv(name, value.c_str(), 1);
}

Environment::~Environment() {
  if (old_) setenv(name_, old_->c_str(), 1);
  else unsetenv(name_);
}

std::string ReadBytes(const std::filesystem::path& path) {
  // A missing file reads as "", just like an empty one.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes, bool executable) {
  std::ofstream(path, std::ios::binary) << bytes;
  if (executable)
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
}

}  // namespace darvrun
