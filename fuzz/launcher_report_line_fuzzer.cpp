// The launcher's report line reader over an arbitrary REPORT.LIS: it gives the
// lines as they are in the file (line feeds end them, carriage returns are
// dropped, the rest of a long line is read and dropped) and says when the end
// is met.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "launcher/report_options.h"

namespace {

// The lines the reader should give, each with whether the end of the file ends it.
std::vector<std::string> ExpectedLines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else if (data[i] != '\r' && lines.back().size() < darvrun::kLineLimit)
      lines.back() += static_cast<char>(data[i]);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzScratchFile("REPORT.LIS");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  bool written = std::fwrite(data, 1, size, f) == size;
  if (std::fclose(f) != 0 || !written) return 0;

  // The last line is the one the end of the file cuts short (empty after a final line feed).
  std::vector<std::string> expected = ExpectedLines(data, size);
  std::string line;
  // Leading blanks are skipped and the name is matched without regard to case.
  static const std::string name = "  " + path.substr(0, path.rfind('/')) + "/report.lis";
  darvrun::ReadTextLine(name, line);
  for (size_t n = 0; n < expected.size(); ++n) {
    if (n > 0) darvrun::ReadTextLine("", line);
    if (line != expected[n] || darvrun::textEndOfFile != (n + 1 == expected.size())) std::abort();
  }
  darvrun::ReadTextLine("", line);
  if (!line.empty() || !darvrun::textEndOfFile) std::abort();
  darvrun::CloseTextFile();
  return 0;
}
