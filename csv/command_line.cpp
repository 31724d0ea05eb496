// The command line of darvcsv.
#include <string_view>

#include "console/console.h"
#include "console/version.h"
#include "csv/darvcsv.h"

namespace {

constexpr char kUsage[] =
    "Usage: darvcsv export NAME[.DAR] [OUT.csv|-]\n"
    "       darvcsv import IN.csv|- NAME[.DAR]\n"
    "       darvcsv --help | --version\n"
    "\n"
    "Writes a DARV database file as CSV (RFC 4180, CR LF line ends), or reads\n"
    "CSV into a new database file. Row 1 holds the field lines: a name, and for\n"
    "a calculated field the name, !! and the formula. Text is UTF-8 in the CSV\n"
    "and code page 437 in the database file.\n"
    "\n"
    "Options:\n"
    "  --cp437    the CSV's bytes are code page 437, as the database holds them\n"
    "  --force    import replaces a database file that exists\n"
    "  --help     this text\n"
    "  --version  the version of DARV\n"
    "  --         the names that follow may begin with -\n"
    "\n"
    "See darvcsv(1).\n";

// Returns 2 so that a caller can end with it in one statement. The usage text goes to the message
// stream, which keeps it out of a CSV written on the standard output.
int UsageError(std::ostream& messages, const std::string& problem, const std::string& argument) {
  messages << "darvcsv: " << problem << ": " << argument << "\n" << kUsage;
  return 2;
}

}  // namespace

// Only the part behind the last slash is put in capitals, as the folder must still match the disk:
// "data/club" has base 5 and gives "data/CLUB.DAR", while "data/club.dar" comes back untouched.
std::string DatabaseFileName(const std::string& name) {
  size_t base = name.rfind('/') + 1;  // 0 when there is no folder
  // A name shorter than four characters is taken whole here, and the size test below then rules it
  // out as an ending.
  std::string_view ending = std::string_view(name).substr(name.size() >= 4 ? name.size() - 4 : 0);
  if (ending.size() == 4 && UpperCaseCell(ending) == ".DAR") return name;
  std::string formed = name.substr(0, base);
  for (size_t i = base; i < name.size(); ++i) formed += UpperCaseLetter(name[i]);
  return formed + ".DAR";
}

int RunDarvcsv(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& messages) {
  CsvOptions options;
  std::vector<std::string> words;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    // A lone "-" is a word, since it stands for a standard stream. Options may stand before,
    // between or behind the words: "import --force a.csv club" leaves the three words import,
    // a.csv and club.
    if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
      words.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help") {
      // Answered at once: what follows is not looked at, but an unknown option standing earlier
      // has already ended the run with 2.
      out << kUsage;
      return 0;
    } else if (argument == "--version") {
      out << "darvcsv " << kDarvVersion << "\n";
      return 0;
    } else if (argument == "--cp437") {
      options.cp437 = true;
    } else if (argument == "--force") {
      options.force = true;
    } else {
      return UsageError(messages, "unknown option", argument);
    }
  }
  if (words.empty()) return UsageError(messages, "no command", "export or import");
  const std::string& command = words[0];
  // Without a third word the CSV goes to the standard output, as if "-" had been given.
  if (command == "export" && (words.size() == 2 || words.size() == 3))
    return ExportCsv(words[1], words.size() == 3 ? words[2] : "-", options, messages);
  if (command == "import" && words.size() == 3) return ImportCsv(words[1], words[2], options, messages);
  // A known command comes this far only when its number of words did not fit.
  if (command != "export" && command != "import") return UsageError(messages, "unknown command", command);
  return UsageError(messages, "wrong number of names", command);
}
