// The driver's side of the fault-injection tests: the preload library
// (tests/faults/fail_calls.cpp) found in the process, and the walk that makes
// each of a writer's calls fail in turn.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace faults {

inline const std::vector<std::string> kKinds = {"open", "write", "fsync", "rename", "link", "close"};

// The library's steering functions; null when the test runs without it.
struct Library {
  void (*arm)(const char*, long, int) = nullptr;
  long (*count)(const char*) = nullptr;
  Library()
      : arm(reinterpret_cast<void (*)(const char*, long, int)>(dlsym(RTLD_DEFAULT, "darv_fail_arm"))),
        count(reinterpret_cast<long (*)(const char*)>(dlsym(RTLD_DEFAULT, "darv_fail_count"))) {}
  bool loaded() const { return arm && count; }
};

inline Library& library() {
  static Library instance;
  return instance;
}

using Files = std::map<std::string, std::string>;  // name: bytes, or "<missing>"

inline Files Snapshot(const std::vector<std::string>& names) {
  Files files;
  for (const std::string& name : names) {
    FILE* in = std::fopen(name.c_str(), "rb");
    if (!in) {
      files[name] = "<missing>";
      continue;
    }
    std::string text;
    char block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;) text.append(block, got);
    std::fclose(in);
    files[name] = text;
  }
  return files;
}

// Names beginning with "." in the current directory: temporary files.
inline std::set<std::string> HiddenFiles() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string()[0] == '.') names.insert(entry.path().filename().string());
  return names;
}

// Temporary files there while the program waited for a key: the watching
// machines of the drivers note them at every key looked for.
inline std::set<std::string>& HiddenWhileWaiting() {
  static std::set<std::string> seen;
  return seen;
}
inline void NoteHiddenFiles() { HiddenWhileWaiting().merge(HiddenFiles()); }

// One writer of a program, run in a fresh directory each time.
struct Writer {
  std::string name;
  std::vector<std::string> files;  // what it writes, or may, and every file it must keep
  std::function<void()> prepare;   // the program state and the old files on disk
  std::function<bool()> run;       // true when it reported success
  std::function<bool()> told;      // the user was told of the failure
  std::function<bool()> stillUnsaved = nullptr;  // the data is still marked unsaved; null: no mark
  // The files after a failure against before it; null: every file byte for byte.
  std::function<bool(const Files& before)> kept = nullptr;
  bool alsoWithNoOldFiles = true;  // run again with the files removed after prepare
};

// The failures injected into a writer, and those after which something did not hold.
struct Tally {
  int injected = 0;
  int failed = 0;
};

namespace detail {

inline void Prepare(const Writer& writer, bool oldFiles) {
  writer.prepare();
  if (!oldFiles)
    for (const std::string& name : writer.files) std::filesystem::remove(name);
  HiddenWhileWaiting().clear();
}

inline bool NoTemporaryFile(const std::string& what) {
  std::set<std::string> left = HiddenFiles(), seen = HiddenWhileWaiting();
  EXPECT_TRUE(left.empty()) << what << ": left " << ::testing::PrintToString(left);
  EXPECT_TRUE(seen.empty()) << what << ": there at a wait for a key " << ::testing::PrintToString(seen);
  return left.empty() && seen.empty();
}

// One run with the Nth call of the kind failing; true when everything held.
inline bool RunWithFailure(const Writer& writer, bool oldFiles, const std::string& kind, long n, int error) {
  Prepare(writer, oldFiles);
  Files before = Snapshot(writer.files);
  library().arm(kind.c_str(), n, error);
  bool ok = writer.run();
  library().arm("", 0, 0);
  std::string what = writer.name + (oldFiles ? "" : " (no old file)") + ", " + kind + " call " +
                     std::to_string(n) + " fails with " + std::strerror(error);
  bool held = !ok;
  EXPECT_FALSE(ok) << what << ": reported as done";
  if (writer.kept) {
    bool kept = writer.kept(before);
    EXPECT_TRUE(kept) << what << ": the files were changed";
    held = held && kept;
  } else {
    Files after = Snapshot(writer.files);
    EXPECT_EQ(after, before) << what;
    held = held && after == before;
  }
  bool told = writer.told();
  EXPECT_TRUE(told) << what << ": nobody told";
  held = held && told;
  held = NoTemporaryFile(what) && held;
  if (writer.stillUnsaved) {
    bool unsaved = writer.stillUnsaved();
    EXPECT_TRUE(unsaved) << what << ": marked saved";
    held = held && unsaved;
  }
  return held;
}

}  // namespace detail

// Runs the writer once as it is, to count its calls, then once for each of
// those calls made to fail, with ENOSPC and with EIO: after every failure the
// old files are byte for byte as they were (none where there was none), the
// user has been told, no temporary file is there, not even while the program
// waits for a key, and the data is still marked unsaved. Prints the counts.
inline Tally CheckEveryFailure(const Writer& writer) {
  Tally tally;
  if (!library().loaded()) {
    ADD_FAILURE() << "run without the preload library (LD_PRELOAD=libfail_calls.so)";
    return tally;
  }
  for (bool oldFiles : {true, false}) {
    if (!oldFiles && !writer.alsoWithNoOldFiles) continue;
    std::string name = writer.name + (oldFiles ? "" : " (none)");
    detail::Prepare(writer, oldFiles);
    library().arm("", 0, 0);
    EXPECT_TRUE(writer.run()) << name << ": the run without a failure";
    detail::NoTemporaryFile(name + ", the run without a failure");
    std::map<std::string, long> calls;
    for (const std::string& kind : kKinds) calls[kind] = library().count(kind.c_str());
    EXPECT_GT(calls["open"], 0) << name << " opens nothing that can be failed";
    Tally part;
    for (const std::string& kind : kKinds)
      for (long n = 1; n <= calls[kind]; ++n)
        for (int error : {ENOSPC, EIO}) {
          ++part.injected;
          if (!detail::RunWithFailure(writer, oldFiles, kind, n, error)) ++part.failed;
        }
    std::string counts;
    for (const std::string& kind : kKinds) counts += " " + kind + " " + std::to_string(calls[kind]);
    std::printf("%-22s calls:%s; %d failures injected, %d did not hold\n", name.c_str(), counts.c_str(),
                part.injected, part.failed);
    tally.injected += part.injected;
    tally.failed += part.failed;
  }
  return tally;
}

}  // namespace faults
