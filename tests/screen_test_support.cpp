/*
 * Puts the program into a known state for a screen test and undoes what the test did to its
 * surroundings. Scratch directories are recorded as they are entered, and a listener on the test
 * runner removes them when the test ends. Limits and environment variables are instead tied to the
 * life of an object.
 */
#include "screen_test_support.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/program_reset.h"
#include "core/state.h"

pc::HeadlessMachine& StartScreenTest() {
  pc::HeadlessMachine& headless = pc::InstallHeadless();
  pc::ResetVideo();
  ResetProgramState();
  return headless;
}

// Other exceptions pass through to the test, so a real error is not taken for a used-up script.
bool RunUntilScriptEnds(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const pc::ScriptEnded&) {
    return false;
  }
}

namespace {

namespace fs = std::filesystem;

// Where the test program started, and the scratch directories of the running test.
const fs::path startDirectory = fs::current_path();
std::vector<fs::path> scratchDirectories;

// Gives the owner back what a test took away (a read-only directory), so
// everything in it can be removed.
void MakeRemovable(const fs::path& dir) {
  std::error_code ignored;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
  // A directory gets its permissions back before the next increment descends into it. Links are
  // left out because permissions() follows them and would change a target outside the scratch
  // tree.
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
}

class ScratchCleaner : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (scratchDirectories.empty()) return;
    std::error_code ignored;
    // Leaves the scratch directory before it is removed, so the next test starts from a directory
    // that exists.
    fs::current_path(startDirectory, ignored);
    for (const fs::path& dir : scratchDirectories) {
      MakeRemovable(dir);
      fs::remove_all(dir, ignored);
    }
    scratchDirectories.clear();
  }
};

// Every test program that can make scratch directories cleans up after each test.
const bool cleanerInstalled = (::testing::UnitTest::GetInstance()->listeners().Append(new ScratchCleaner), true);

}  // namespace

std::string EnterScratchDirectory() {
  static std::atomic<int> counter{0};
  auto base = fs::temp_directory_path() /
              ("darv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A process id can come round again, so leftovers under the same name are cleared first.
  fs::remove_all(base);
  fs::create_directories(base);
  scratchDirectories.push_back(base);
  fs::current_path(base);
  return base.string();
}

void RunAsUnprivilegedUser(const std::function<void()>& body) {
  const passwd* user = nullptr;
  if (::geteuid() == 0) {
    user = ::getpwnam("nobody");
    ASSERT_NE(user, nullptr) << "no user nobody to run as";
    ASSERT_EQ(::chown(".", user->pw_uid, user->pw_gid), 0);
  }
  // Output still buffered at the fork would be written twice, once by each process.
  std::fflush(nullptr);
  pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // Groups go before the user id, since after setuid the child may no longer change them.
    if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->pw_gid) != 0 || ::setuid(user->pw_uid) != 0))
      ::_exit(3);
    // Nothing may leave this block: the child would go on running the parent's tests. _exit also
    // skips the exit handlers copied from the parent.
    try {
      body();
    } catch (...) {
      ADD_FAILURE() << "the body threw";
    }
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : ::testing::Test::IsSkipped() ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
  switch (WEXITSTATUS(status)) {
    case 0: return;
    case 2: GTEST_SKIP() << "skipped by the unprivileged child";
    case 3: FAIL() << "could not become the user nobody";
    default: FAIL() << "failed as an unprivileged user (its failures are shown above)";
  }
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  saved_ = ::getrlimit(RLIMIT_FSIZE, &old_) == 0;
  if (!saved_) return;
  rlimit small = old_;
  // Only the soft limit drops; the hard limit stays, so the destructor can raise it again without
  // privileges.
  small.rlim_cur = bytes;
  oldAction_ = std::signal(SIGXFSZ, SIG_IGN);
  active_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
}

FileSizeLimit::~FileSizeLimit() {
  if (!saved_) return;
  ::setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, oldAction_);
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An existing empty file gives an empty string, which keeps it apart from a missing one.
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

// name_ is the caller's pointer, not a copy, so the name must outlive the object.
ScopedVariable::~ScopedVariable() { ::unsetenv(name_); }
