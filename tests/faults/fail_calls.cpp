// A preload library for the fault-injection tests: it counts the calls by which
// a program writes files (opens for writing, writes, syncs, renames, links,
// closes of what it opened for writing) and makes the Nth call of one kind fail
// with a chosen errno, without doing it. Calls on descriptors it did not see
// opened for writing (the terminal, files read) are neither counted nor failed.
//
// In-process drivers steer it through the functions at the end (looked up with
// dlsym); another program through the environment: DARV_FAIL="kind:N:errno"
// (errno as a number) arms it from the start, and DARV_FAIL_COUNTS names a file
// that gets the counts ("open 3\nwrite 2\n...") when the program ends.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

namespace {

enum Kind { kOpen, kWrite, kSync, kRename, kLink, kClose, kKinds };
constexpr const char* kKindNames[kKinds] = {"open", "write", "fsync", "rename", "link", "close"};

long counts[kKinds];
int armedKind = -1;  // -1: only counting
long armedAt = 0;
int armedErrno = 0;

constexpr int kTrackedLimit = 4096;
bool writing[kTrackedLimit];  // descriptors opened for writing

template <class F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
#define REAL(name) static auto real = Real<decltype(&::name)>(#name)
// The mode argument of an open that creates (va_arg must stand in the variadic
// function itself, hence a macro).
#define TAKE_MODE(flags)               \
  mode_t mode = 0;                     \
  if (TakesMode(flags)) {              \
    va_list args;                      \
    va_start(args, flags);             \
    mode = va_arg(args, mode_t);       \
    va_end(args);                      \
  }

// Counts a call of the kind; true when this one is to fail (errno is then set).
bool Fails(Kind kind) {
  long n = ++counts[kind];
  if (kind != armedKind || n != armedAt) return false;
  errno = armedErrno;
  return true;
}

bool Tracked(int fd) { return fd >= 0 && fd < kTrackedLimit && writing[fd]; }
void Track(int fd, bool on) {
  if (fd >= 0 && fd < kTrackedLimit) writing[fd] = on;
}
bool ForWriting(int flags) { return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND)) != 0; }
bool ForWriting(const char* mode) { return mode && strpbrk(mode, "wa+") != nullptr; }
bool TakesMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

// The open itself, counted when it is for writing.
template <class Open>
int Opened(int flags, Open open) {
  bool counted = ForWriting(flags);
  if (counted && Fails(kOpen)) return -1;
  int fd = open();
  Track(fd, counted);  // a number reused after a close not seen here starts afresh
  return fd;
}

// The stream open itself, counted when it is for writing.
template <class Open>
FILE* StreamOpened(const char* mode, Open open) {
  bool counted = ForWriting(mode);
  if (counted && Fails(kOpen)) return nullptr;
  FILE* file = open();
  if (file) Track(fileno(file), counted);
  return file;
}

template <class Call>
auto OnDescriptor(Kind kind, int fd, Call call) -> decltype(call()) {
  if (Tracked(fd) && Fails(kind)) return -1;
  return call();
}

// A close that fails has still closed the descriptor, as on Linux: the real
// close is made, and `failure` returned with the chosen errno.
template <class Close>
int Closed(int fd, int failure, Close close) {
  bool fails = Tracked(fd) && Fails(kClose);
  Track(fd, false);
  int error = errno;
  int result = close();
  if (!fails) return result;
  errno = error;
  return failure;
}

void Report() {
  const char* path = getenv("DARV_FAIL_COUNTS");
  if (!path || !*path) return;
  REAL(fopen);
  FILE* out = real(path, "w");
  if (!out) return;
  for (int k = 0; k < kKinds; ++k) fprintf(out, "%s %ld\n", kKindNames[k], counts[k]);
  fclose(out);
}

int KindOf(const char* name) {
  for (int k = 0; k < kKinds; ++k)
    if (name && strcmp(name, kKindNames[k]) == 0) return k;
  return -1;
}

__attribute__((constructor)) void ArmFromEnvironment() {
  const char* plan = getenv("DARV_FAIL");
  if (plan && *plan) {
    char kind[16] = {};
    long at = 0;
    int error = 0;
    if (sscanf(plan, "%15[a-z]:%ld:%d", kind, &at, &error) == 3) {
      armedKind = KindOf(kind);
      armedAt = at;
      armedErrno = error;
    }
  }
  atexit(Report);
}

}  // namespace

extern "C" {

// --- Steering by an in-process driver ---------------------------------------------

// Zeroes the counts and arms the Nth call of the kind (a name above) to fail
// with the errno; an unknown kind or N 0 only counts.
void darv_fail_arm(const char* kind, long at, int error) {
  for (long& count : counts) count = 0;
  armedKind = at > 0 ? KindOf(kind) : -1;
  armedAt = at;
  armedErrno = error;
}
// The calls of the kind since the last arm.
long darv_fail_count(const char* kind) {
  int k = KindOf(kind);
  return k < 0 ? -1 : counts[k];
}

// --- The calls ----------------------------------------------------------------------

int open(const char* path, int flags, ...) {
  REAL(open);
  TAKE_MODE(flags);
  return Opened(flags, [&] { return real(path, flags, mode); });
}
int open64(const char* path, int flags, ...) {
  REAL(open64);
  TAKE_MODE(flags);
  return Opened(flags, [&] { return real(path, flags, mode); });
}
int openat(int dir, const char* path, int flags, ...) {
  REAL(openat);
  TAKE_MODE(flags);
  return Opened(flags, [&] { return real(dir, path, flags, mode); });
}
int __open_2(const char* path, int flags) {
  static auto real = Real<int (*)(const char*, int)>("__open_2");
  return Opened(flags, [&] { return real(path, flags); });
}
int __open64_2(const char* path, int flags) {
  static auto real = Real<int (*)(const char*, int)>("__open64_2");
  return Opened(flags, [&] { return real(path, flags); });
}
int __openat_2(int dir, const char* path, int flags) {
  static auto real = Real<int (*)(int, const char*, int)>("__openat_2");
  return Opened(flags, [&] { return real(dir, path, flags); });
}
int creat(const char* path, mode_t mode) {
  REAL(creat);
  return Opened(O_WRONLY | O_CREAT | O_TRUNC, [&] { return real(path, mode); });
}
int mkstemp(char* pattern) {
  REAL(mkstemp);
  return Opened(O_RDWR | O_CREAT, [&] { return real(pattern); });
}
int mkostemp(char* pattern, int flags) {
  REAL(mkostemp);
  return Opened(O_RDWR | O_CREAT, [&] { return real(pattern, flags); });
}
FILE* fopen(const char* path, const char* mode) {
  REAL(fopen);
  return StreamOpened(mode, [&] { return real(path, mode); });
}
FILE* fopen64(const char* path, const char* mode) {
  REAL(fopen64);
  return StreamOpened(mode, [&] { return real(path, mode); });
}

ssize_t write(int fd, const void* bytes, size_t size) {
  REAL(write);
  return OnDescriptor(kWrite, fd, [&] { return real(fd, bytes, size); });
}
ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
  REAL(pwrite);
  return OnDescriptor(kWrite, fd, [&] { return real(fd, bytes, size, offset); });
}
ssize_t writev(int fd, const struct iovec* parts, int count) {
  REAL(writev);
  return OnDescriptor(kWrite, fd, [&] { return real(fd, parts, count); });
}
int fsync(int fd) {
  REAL(fsync);
  return OnDescriptor(kSync, fd, [&] { return real(fd); });
}
int fdatasync(int fd) {
  REAL(fdatasync);
  return OnDescriptor(kSync, fd, [&] { return real(fd); });
}

int rename(const char* from, const char* to) {
  REAL(rename);
  if (Fails(kRename)) return -1;
  return real(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
  REAL(renameat);
  if (Fails(kRename)) return -1;
  return real(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  REAL(renameat2);
  if (Fails(kRename)) return -1;
  return real(fromDir, from, toDir, to, flags);
}
int link(const char* from, const char* to) {
  REAL(link);
  if (Fails(kLink)) return -1;
  return real(from, to);
}
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
  REAL(linkat);
  if (Fails(kLink)) return -1;
  return real(fromDir, from, toDir, to, flags);
}

// A stream's close closes its descriptor out of sight of close() below.
int fclose(FILE* file) {
  REAL(fclose);
  return Closed(file ? fileno(file) : -1, EOF, [&] { return real(file); });
}

// Pipes are never files written whole: their numbers start afresh.
int pipe(int fds[2]) {
  REAL(pipe);
  int result = real(fds);
  if (result == 0) Track(fds[0], false), Track(fds[1], false);
  return result;
}
int pipe2(int fds[2], int flags) {
  REAL(pipe2);
  int result = real(fds, flags);
  if (result == 0) Track(fds[0], false), Track(fds[1], false);
  return result;
}

int close(int fd) {
  REAL(close);
  return Closed(fd, -1, [&] { return real(fd); });
}

}  // extern "C"
