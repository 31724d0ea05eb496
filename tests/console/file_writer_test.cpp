// The one writer of whole files, its variant that never replaces a name, and
// the append: what is on the disk after every outcome, and when the user is told.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "console_test_support.h"

namespace {

using Names = std::vector<std::string>;

// The names in the current directory, hidden ones included, sorted.
Names DirectoryNames() {
  // The directory iterator gives names in no fixed order, so they are sorted to be compared with a
  // written list.
  Names names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A headless machine that notes the directory each time a key is looked for.
class WatchingMachine : public pc::HeadlessMachine {
 public:
  // The snapshot is taken before the key is handed out, so it shows the disk as it is while the
  // program is still waiting for the user.
  std::optional<pc::KeyStroke> PollKey() override {
    seen.push_back(DirectoryNames());
    return HeadlessMachine::PollKey();
  }
  std::vector<Names> seen;
};

// The reference is taken before ownership moves to the console, and is good only while this
// machine stays installed. The other steps are those of StartConsoleTest, which would install a
// plain machine.
WatchingMachine& StartWatchedTest() {
  auto owned = std::make_unique<WatchingMachine>();
  WatchingMachine& machine = *owned;
  pc::SetMachine(std::move(owned));
  pc::ResetVideo();
  ResetConsoleState();
  EnterScratchDirectory();
  return machine;
}

// Ends the test process after some seconds: a call that waits on a FIFO fails
// the test instead of hanging it.
class HangGuard {
 public:
  // SIGALRM ends the process by default. The destructor cancels the alarm, so that it cannot
  // strike a later test.
  HangGuard() { ::alarm(20); }
  ~HangGuard() { ::alarm(0); }
};

}  // namespace

// Each writer fails halfway and waits for Enter at the error message. A temporary file still there
// at that moment would be a second name in a snapshot, and would stay behind if the user ended the
// program there.
TEST(WholeFileWriter, AFailureIsToldOnlyOnceTheTemporaryFileIsGone) {
  WatchingMachine& m = StartWatchedTest();
  WriteFileBytes("KEEP.DAR", "old\r\n");
  const std::function<void()> writers[] = {
      [] { WriteWholeFile("KEEP.DAR", std::string(20000, 'x')); },
      [] { WriteWholeFileUnderFreeName({"NEW.SAV"}, std::string(20000, 'x'), "KEEP.DAR"); },
      [] { AppendToFile("KEEP.DAR", std::string(20000, 'x')); },
  };
  for (const auto& write : writers) {
    m.seen.clear();
    {
      FileSizeLimit limit(64);  // the write fails as on a full disk
      ASSERT_TRUE(limit.active());
      // Enter has to be in the script before the write, because the error message waits for it
      // inside the call.
      m.Type("\r");
      Locate(20, 1);
      write();
    }
    EXPECT_EQ(ioOk, 0);
    EXPECT_EQ(TrimmedText(20), "ERROR # 61 IN STDIO MODULE - Press Enter");
    // Without a snapshot the loop below would check nothing and pass.
    ASSERT_FALSE(m.seen.empty()) << "the trap waited for Enter";
    for (const Names& names : m.seen) EXPECT_EQ(names, Names{"KEEP.DAR"});
    EXPECT_EQ(FileBytes("KEEP.DAR"), "old\r\n") << "the old file byte for byte";
    EXPECT_EQ(DirectoryNames(), Names{"KEEP.DAR"});
  }
}

// Opening a FIFO for writing normally blocks until a reader comes, so each call has to return 0 by
// itself. Both the whole-file routines and OpenFile for output and append are tried, on a FIFO and
// on a directory.
TEST(WholeFileWriter, ANameThatIsNoRegularFileIsRefusedAndNeverWaitedOn) {
  pc::HeadlessMachine& m = StartConsoleTest();
  EnterScratchDirectory();
  HangGuard guard;
  ASSERT_EQ(::mkfifo("PIPE.LIS", 0644), 0);
  std::filesystem::create_directory("DIR.LIS");
  const std::function<int(const std::string&)> writers[] = {
      [](const std::string& name) { return WriteWholeFile(name, "bytes\r\n"); },
      [](const std::string& name) { return AppendToFile(name, "bytes\r\n"); },
      [](const std::string& name) { return OpenFile(name, 1, "O"); },
      [](const std::string& name) { return OpenFile(name, 1, "A"); },
  };
  for (const char* name : {"PIPE.LIS", "DIR.LIS"}) {
    for (const auto& write : writers) {
      // A message from the trap would appear at the cursor, so row 10 staying blank shows that
      // none was written.
      Locate(10, 1);
      EXPECT_EQ(write(name), 0) << name;
      EXPECT_EQ(FileFailureText(name, " failed"), std::string(name) + " is not a regular file");
      EXPECT_EQ(TrimmedText(10), "") << "the caller tells it, not the trap";
    }
  }
  EXPECT_FALSE(m.pendingInput());
  struct stat info {};
  ASSERT_EQ(::stat("PIPE.LIS", &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(std::filesystem::is_empty("DIR.LIS"));
  EXPECT_EQ(DirectoryNames(), (Names{"DIR.LIS", "PIPE.LIS"}));

  // A later failure of another kind is worded by the caller again.
  EXPECT_EQ(WriteWholeFile("NODIR/X.DAR", "x"), 0);
  // The reason kept from the refusals above must not stick to this failure, so the caller's own
  // words come back.
  EXPECT_EQ(FileFailureText("X.DAR", " could not be written"), "X.DAR could not be written");
}

TEST(WholeFileWriter, AFifoWithAReaderIsRefusedToo) {
  StartConsoleTest();
  EnterScratchDirectory();
  HangGuard guard;
  ASSERT_EQ(::mkfifo("REPORT.LIS", 0644), 0);
  // Opened without blocking, the read end needs no writer. With a reader present an open for
  // writing would succeed at once, so here the refusal must come from the kind of file and not
  // from a failed open.
  int reader = ::open("REPORT.LIS", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(AppendToFile("REPORT.LIS", "bytes\r\n"), 0);
  EXPECT_EQ(FileFailureText("REPORT.LIS", ""), "REPORT.LIS is not a regular file");
  char byte = 0;
  // The read gives 0 or -1 when the FIFO is empty; a result of 1 would mean that a byte got
  // through.
  EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
  ::close(reader);
}

TEST(AppendToFile, AddsToTheFileOrCreatesItAndTakesBackAFailedWrite) {
  pc::HeadlessMachine& m = StartConsoleTest();
  EnterScratchDirectory();
  EXPECT_EQ(AppendToFile("REPORT.LIS", "one\r\n"), -1);
  EXPECT_EQ(AppendToFile("report.lis", "two\r\n"), -1) << "found without regard to case";
  EXPECT_EQ(FileBytes("REPORT.LIS"), "one\r\ntwo\r\n");
  {
    FileSizeLimit limit(16);
    ASSERT_TRUE(limit.active());
    m.Type("\r\r");
    // The file holds 10 bytes and the limit is 16, so 6 of the 40 can go in before the write
    // fails. They must be cut off again to leave the 10.
    EXPECT_EQ(AppendToFile("REPORT.LIS", std::string(40, 'x')), 0);
    EXPECT_EQ(AppendToFile("NEW.LIS", std::string(40, 'x')), 0);
  }
  EXPECT_EQ(FileBytes("REPORT.LIS"), "one\r\ntwo\r\n") << "the part that went in was taken back";
  EXPECT_EQ(DirectoryNames(), Names{"REPORT.LIS"}) << "a file the failed append made is gone";
  EXPECT_FALSE(m.pendingInput()) << "both failures were told";
}

TEST(WholeFileUnderFreeName, TakesTheFirstNameNothingHasAndNeverReplacesOne) {
  pc::HeadlessMachine& m = StartConsoleTest();
  EnterScratchDirectory();
  WriteFileBytes("DATA.DAR", "database");
  ::chmod("DATA.DAR", 0600);
  const Names names = {"DATA.SAV", "DATA.SV1", "DATA.SV2", "DATA.SV3"};
  // DATA.SAV is taken by a directory (no file to the case-blind lookup, so
  // the claim itself finds the name taken), DATA.SV1 by a file in other case.
  std::filesystem::create_directory("DATA.SAV");
  WriteFileBytes("data.sv1", "older");
  // DATA.SAV and DATA.SV1 are passed over, so the first call takes DATA.SV2. That name is then
  // taken too, and the second call gets DATA.SV3.
  EXPECT_EQ(WriteWholeFileUnderFreeName(names, "first", "DATA.DAR"), "DATA.SV2");
  EXPECT_EQ(WriteWholeFileUnderFreeName(names, "second", "DATA.DAR"), "DATA.SV3");
  EXPECT_EQ(ioOk, -1);
  Locate(10, 1);
  // With all four names in use the result is an empty name and ioOk is 0, but no message appears.
  EXPECT_EQ(WriteWholeFileUnderFreeName(names, "third", "DATA.DAR"), "");
  EXPECT_EQ(ioOk, 0);
  EXPECT_EQ(TrimmedText(10), "") << "every name taken is the caller's to tell";
  EXPECT_FALSE(m.pendingInput());
  EXPECT_EQ(FileBytes("DATA.SV2"), "first");
  EXPECT_EQ(FileBytes("DATA.SV3"), "second");
  EXPECT_EQ(FileBytes("data.sv1"), "older");
  EXPECT_TRUE(std::filesystem::is_empty("DATA.SAV"));
  struct stat info {};
  ASSERT_EQ(::stat("DATA.SV2", &info), 0);
  // The mask drops the file type bits and leaves the permissions, which come from the file given
  // as the third argument.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "as private as the database";
  EXPECT_EQ(DirectoryNames(), (Names{"DATA.DAR", "DATA.SAV", "DATA.SV2", "DATA.SV3", "data.sv1"}));
}

// Six processes compete for six names, so each must end up with its own. A check for a free name
// apart from the claim would let two of them choose the same one.
TEST(WholeFileUnderFreeName, ProgramsWritingAtOnceTakeDifferentNames) {
  StartConsoleTest();
  EnterScratchDirectory();
  const Names names = {"DATA.SAV", "DATA.SV1", "DATA.SV2", "DATA.SV3", "DATA.SV4", "DATA.SV5"};
  constexpr int kWriters = 6;
  int start[2];
  // The pipe is the starting signal: the children block reading it until its last write end is
  // closed. That is why each child first closes its own copy.
  ASSERT_EQ(::pipe(start), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kWriters; ++i) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(start[1]);
      char go = 0;
      if (::read(start[0], &go, 1) < 0) ::_exit(100);  // all begin together
      std::string name = WriteWholeFileUnderFreeName(names, "writer " + std::to_string(i), "");
      // The exit status carries the index of the name taken, 0 to 5. The codes 99 and 100 lie
      // outside that range and fail the check in the parent. _exit keeps the child from going on
      // into the test runner's own clean-up.
      auto at = std::find(names.begin(), names.end(), name);
      ::_exit(at == names.end() ? 99 : static_cast<int>(at - names.begin()));
    }
    children.push_back(pid);
  }
  ::close(start[0]);
  ::close(start[1]);  // every reader sees the end at once
  std::set<int> taken;
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    int index = WEXITSTATUS(status);
    ASSERT_LT(index, kWriters) << "a writer found no name";
    EXPECT_TRUE(taken.insert(index).second) << names[index] << " was taken twice";
  }
  std::set<std::string> contents;
  // Each writer's text carries its number, so a file overwritten by another writer would leave
  // fewer than six different contents.
  for (const std::string& name : names) contents.insert(FileBytes(name));
  EXPECT_EQ(contents.size(), static_cast<size_t>(kWriters)) << "no writer's file replaced another's";
  EXPECT_EQ(DirectoryNames(), names);
}

// A descriptor without this flag would be inherited by a program started with exec. The test finds
// the descriptor through the links in /proc/self/fd, since OpenFile returns only success or
// failure.
TEST(FileRoutines, FilesAreOpenedCloseOnExec) {
  StartConsoleTest();
  EnterScratchDirectory();
  WriteFileBytes("IN.TXT", "x\r\n");
  ASSERT_EQ(OpenFile("IN.TXT", 1, "I"), -1);
  int opened = -1;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    // With an error code, a link that cannot be read gives an empty path and is passed over,
    // instead of ending the test with an exception.
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error).filename() == "IN.TXT")
      opened = std::stoi(entry.path().filename().string());
  }
  ASSERT_GE(opened, 0);
  EXPECT_TRUE(::fcntl(opened, F_GETFD) & FD_CLOEXEC);
  CloseFile(1);
}
