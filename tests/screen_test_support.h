// Support for screen tests: a fresh headless machine, program state as start-up
// leaves it, and a way to run a command until its key script is used up.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <string>

#include "console/pc/headless.h"

// Installs a headless machine, blanks the grid and resets every table. Returns the machine.
pc::HeadlessMachine& StartScreenTest();

// Runs the action; a wait for a key after the script is used up ends it.
// Returns true when the action returned by itself, false when the script ran out.
bool RunUntilScriptEnds(const std::function<void()>& action);

// Makes a fresh empty directory under the system's temp folder, changes into it,
// and returns its path (each test gets its own). The directories a test made
// are removed when it ends, and the test program goes back where it started.
std::string EnterScratchDirectory();

// Runs the body in a child process as a user whom file permissions bind: when
// the tests run as root, the child becomes the user nobody (the current
// directory is handed to it first). The body's failures and a skip in it count
// as the test's own.
void RunAsUnprivilegedUser(const std::function<void()>& body);

// While it lives, files may grow to at most `bytes` (writes past that fail as
// on a full disk, SIGXFSZ ignored); the old limit and signal action come back
// when it goes, however the test ends.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool active() const { return active_; }

 private:
  rlimit old_{};
  void (*oldAction_)(int) = SIG_DFL;
  bool saved_ = false;
  bool active_ = false;
};
// The bytes of a file, or "<missing>".
std::string FileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// An environment variable set (or, for nullptr, unset) for the life of the object; unset afterwards.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value);
  ScopedVariable(const char* name, const std::string& value) : ScopedVariable(name, value.c_str()) {}
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
};
