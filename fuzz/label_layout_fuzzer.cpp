// A label layout file of arbitrary bytes, read and decoded for each label format
// with an open file of three fields. A layout is taken only when every line names
// fields the file has; a taken layout prints labels no wider than the row of
// labels, and exactly one line per label line and one after each row.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "console/console.h"
#include "console/pc/headless.h"
#include "core/program_reset.h"
#include "core/state.h"
#include "edit/record_commands.h"
#include "fuzz/fuzz_support.h"
#include "report/labels.h"

namespace {

constexpr char kPrinterFile[] = "printer.out";

std::string FileBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void MakeOpenFile() {
  fieldCount = 3;
  recordCount = 4;
  currentFileName = "FUZZ.DAR";
  // Cells of 9 to 36 characters: some fill a label, some leave room for a second field.
  for (int r = 1; r <= recordCount; ++r) {
    recordOrder[r] = r;
    for (int f = 1; f <= fieldCount; ++f) recordData[r][f] = std::string(static_cast<size_t>(r * 9), static_cast<char>('a' + f));
  }
}

// Prints the records with the decoded layout and checks every printer line.
void PrintAndCheck(const LabelShape& shape) {
  std::ofstream(kPrinterFile, std::ios::trunc);
  firstRecord = 1;
  lastRecord = recordCount;
  labelCopies = 1;
  Require(PrintLabels());
  const std::string bytes = FileBytes(kPrinterFile);
  const size_t widest = static_cast<size_t>((labelMargin + shape.width) * (shape.across - 1) + shape.width);
  int lines = 0;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find("\r\n", start);
    Require(end != std::string::npos);
    Require(end - start <= widest);
    ++lines;
    start = end + 2;
  }
  const int rows = (recordCount + shape.across - 1) / shape.across;
  Require(lines == rows * (shape.lines + 1) + (shape.across == 3 ? 1 : 0));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterFuzzScratchDirectory();
  setenv("LPT1", kPrinterFile, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pc::InstallHeadless();
  pc::ResetVideo();
  ResetProgramState();
  MakeOpenFile();
  WriteFuzzFile("FUZZ.PLF", data, size);

  for (int format = 1; format <= kLabelFormatCount; ++format) {
    labelFormat = format;
    const LabelShape shape = ShapeOf(format);
    std::string texts[kMaxLabelLines + 1];
    Require(ReadLabelLayout(LabelLayoutFileName(currentFileName), shape.lines, texts));
    bool taken = true;
    for (int i = 1; i <= shape.lines; ++i) {
      Require(texts[i].find_first_of("\r\n\x1a") == std::string::npos);
      bool accepted = DecodeLayoutLine(texts[i], i);
      const float first = lineField1[i], second = lineField2[i];
      if (accepted) Require(first >= 0 && first <= fieldCount && second >= 0 && second <= fieldCount);
      taken = taken && accepted;
    }
    if (taken) PrintAndCheck(shape);
  }
  return 0;
}
