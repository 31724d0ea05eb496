// The one writer of the file routines. A file written whole is put in place
// by one safe write: its bytes go to a new temporary file beside it (hidden,
// close-on-exec), are synced, and the temporary file is renamed over the old
// one; any failure removes the temporary file and leaves the old file as it
// was, and only then is the trap told (its wait for Enter never finds a
// temporary file on the disk). Appending has its own routine, which takes back
// what it added when the write fails. Plain system calls only, no stdio.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_parts.h"

namespace {

constexpr int kWriteFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;

// Restores errno around clean-up calls, so the trap tells the first failure.
class KeepErrno {
 public:
  KeepErrno() : error_(errno) {}
  ~KeepErrno() { errno = error_; }
  KeepErrno(const KeepErrno&) = delete;
  KeepErrno& operator=(const KeepErrno&) = delete;

 private:
  int error_;
};

// Six letters or digits, different at each call and in each process.
std::string TemporarySuffix() {
  static uint64_t state = 0;
  if (state == 0) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    state = (static_cast<uint64_t>(::getpid()) << 32) ^ static_cast<uint64_t>(now.tv_nsec) ^
            static_cast<uint64_t>(now.tv_sec) ^ 0x9e3779b97f4a7c15ULL;
  }
  state ^= state << 13;
  state ^= state >> 7;
  state ^= state << 17;
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (uint64_t x = state; suffix.size() < 6; x /= 62) suffix += kLetters[x % 62];
  return suffix;
}

// Every byte written; false (errno set) when the file took fewer.
bool WriteAll(int descriptor, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// A file system that cannot sync a file says so with EINVAL; that is no failure.
bool SyncFile(int descriptor) { return ::fsync(descriptor) == 0 || errno == EINVAL; }

// Closes a descriptor that was written to: false (errno telling the first
// failure) when the write went wrong or the close fails.
bool CloseWritten(int descriptor, bool written) {
  if (!written) {
    KeepErrno keep;
    ::close(descriptor);
    return false;
  }
  return ::close(descriptor) == 0;
}

// The file written whole: what a name stands for and the permissions it keeps.
struct Target {
  std::string path;      // through a symbolic link, the file linked to
  bool exists = false;
  mode_t mode = 0;       // an existing file's permissions
};

// The file a name stands for: the existing file it matches without regard to
// case, else the name itself for a new file. Empty after the trap when no file
// can have the name.
std::string PathForName(const std::string& name) {
  if (!IsUsableFileName(name)) {
    Trap(file_error::kBadFileName);
    return "";
  }
  std::string existing = FindFileName(name);
  return existing.empty() ? name : existing;
}

// The target of a name, checked as MayWriteFile checks it.
bool FindTarget(const std::string& name, bool replacing, Target& target) {
  target.path = PathForName(name);
  if (target.path.empty()) return false;
  struct stat info {};
  target.exists = ::stat(target.path.c_str(), &info) == 0;
  if (target.exists && !S_ISREG(info.st_mode)) {
    RefuseNotRegularFile();
    return false;
  }
  target.mode = info.st_mode & 07777;
  if (target.exists && replacing) {
    // The file replaced is the one linked to; the link itself stays.
    if (char* real = ::realpath(target.path.c_str(), nullptr)) {
      target.path = real;
      std::free(real);
    }
  }
  std::string directory = SplitPath(target.path).first;
  bool writable = target.exists ? ::access(target.path.c_str(), W_OK) == 0 : true;
  if (writable && (replacing || !target.exists))
    writable = ::access(directory.empty() ? "." : directory.c_str(), W_OK | X_OK) == 0;
  if (!writable) {
    TrapErrno();
    return false;
  }
  return true;
}

// The bytes in a new temporary file in the target's directory, synced and
// closed, with the target's permissions (a new file: what the umask allows).
// False (errno set) with nothing left behind.
bool WriteTemporary(const Target& target, const std::string& bytes, std::string& temporary) {
  auto [directory, name] = SplitPath(target.path);
  int descriptor = -1;
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    temporary = directory + "." + name + "." + TemporarySuffix();
    descriptor = ::open(temporary.c_str(), kWriteFlags | O_CREAT | O_EXCL | O_NOFOLLOW,
                        target.exists ? 0600 : 0666);
    if (descriptor < 0 && errno != EEXIST) return false;
  }
  if (descriptor < 0) return false;
  if (target.exists) ::fchmod(descriptor, target.mode);
  bool ok = CloseWritten(descriptor, WriteAll(descriptor, bytes) && SyncFile(descriptor));
  if (!ok) {
    KeepErrno keep;
    ::unlink(temporary.c_str());
  }
  return ok;
}

// Puts the written temporary file under a name nothing has: 1 done (the
// temporary name is gone), 0 the name is taken, -1 a failure (errno set).
int ClaimName(const std::string& temporary, const std::string& name) {
  if (::link(temporary.c_str(), name.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return 1;
  }
  if (errno == EEXIST) return 0;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return -1;
  // A file system without hard links: a rename that refuses an existing name.
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return 1;
  return errno == EEXIST ? 0 : -1;
}

// An append takes back what it added: a file it created goes, an old one is
// cut back to its old size (by descriptor while open, else by name).
void TakeBackAppend(int descriptor, const std::string& path, bool created, off_t oldSize) {
  KeepErrno keep;
  if (created)
    ::unlink(path.c_str());
  else if (descriptor >= 0)
    (void)!::ftruncate(descriptor, oldSize);
  else
    (void)!::truncate(path.c_str(), oldSize);
}

// Opens a file for appending without waiting (a FIFO with no reader fails at
// once); a missing file is created. -1 with errno set on a failure.
int OpenForAppend(const std::string& path, bool& created) {
  constexpr int kFlags = kWriteFlags | O_APPEND | O_NONBLOCK;
  for (int attempt = 0; attempt < 2; ++attempt) {
    int descriptor = ::open(path.c_str(), kFlags);
    if (descriptor >= 0 || errno != ENOENT) return descriptor;
    descriptor = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    created = descriptor >= 0;
    if (descriptor >= 0 || errno != EEXIST) return descriptor;
  }
  return -1;
}

}  // namespace

bool MayWriteFile(const std::string& name, bool replacing) {
  Target target;
  return FindTarget(name, replacing, target);
}

int WriteWholeFile(const std::string& name, const std::string& bytes) {
  ioOk = -1;
  Target target;
  if (!FindTarget(name, true, target)) return ioOk;
  std::string temporary;
  bool ok = WriteTemporary(target, bytes, temporary);
  if (ok && ::rename(temporary.c_str(), target.path.c_str()) != 0) {
    ok = false;
    KeepErrno keep;
    ::unlink(temporary.c_str());
  }
  if (!ok) TrapErrno();
  return ioOk;
}

std::string WriteWholeFileUnderFreeName(const std::vector<std::string>& names, const std::string& bytes,
                                        const std::string& permissionsOf) {
  ioOk = -1;
  std::vector<std::string> untaken;  // no file has the name, in any case
  for (const std::string& name : names)
    if (IsUsableFileName(name) && FindFileName(name).empty()) untaken.push_back(name);
  if (untaken.empty()) {
    Trap(file_error::kFileExists);
    return "";
  }
  Target target;
  target.path = untaken.front();
  std::string model = FindFileName(permissionsOf);
  struct stat info {};
  target.exists = !model.empty() && ::stat(model.c_str(), &info) == 0;
  target.mode = info.st_mode & 07777;
  std::string temporary;
  if (!WriteTemporary(target, bytes, temporary)) {
    TrapErrno();
    return "";
  }
  for (const std::string& name : untaken) {
    int claimed = ClaimName(temporary, name);
    if (claimed == 1) return name;
    if (claimed < 0) break;
  }
  {
    KeepErrno keep;
    ::unlink(temporary.c_str());
  }
  if (errno == EEXIST)
    Trap(file_error::kFileExists);
  else
    TrapErrno();
  return "";
}

int AppendToFile(const std::string& name, const std::string& bytes) {
  ioOk = -1;
  std::string path = PathForName(name);
  if (path.empty()) return ioOk;
  bool created = false;
  int descriptor = OpenForAppend(path, created);
  struct stat info {};
  if (descriptor < 0) {
    int error = errno;
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      RefuseNotRegularFile();
    } else {
      errno = error;
      TrapErrno();
    }
    return ioOk;
  }
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(descriptor);
    RefuseNotRegularFile();
    return ioOk;
  }
  bool written = WriteAll(descriptor, bytes) && SyncFile(descriptor);
  if (!written) TakeBackAppend(descriptor, path, created, info.st_size);
  bool ok = CloseWritten(descriptor, written);
  if (written && !ok) TakeBackAppend(-1, path, created, info.st_size);
  if (!ok) TrapErrno();
  return ioOk;
}
