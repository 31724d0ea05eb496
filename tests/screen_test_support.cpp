#include "screen_test_support.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/program_reset.h"
#include "core/state.h"

pc::HeadlessMachine& StartScreenTest() {
  pc::HeadlessMachine& headless = pc::InstallHeadless();
  pc::ResetVideo();
  ResetProgramState();
  return headless;
}

bool RunUntilScriptEnds(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const pc::ScriptEnded&) {
    return false;
  }
}

std::string EnterScratchDirectory() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path() /
              ("darv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  std::filesystem::current_path(base);
  return base.string();
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

ScopedVariable::ScopedVariable(const char* name, const char* value) : name_(name) {
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

ScopedVariable::~ScopedVariable() { ::unsetenv(name_); }
