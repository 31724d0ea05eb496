#include "csv/csv_table.h"

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Past the line end at pos: CR LF, LF or CR.
size_t SkipLineEnd(std::string_view text, size_t pos) {
  if (text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') return pos + 2;
  return pos + 1;
}

// The rest of a cell that is not in quotes (or the text behind a closing
// quote), up to the comma or line end at which it stops.
size_t TakePlain(std::string_view text, size_t pos, std::string& cell) {
  size_t end = pos;
  while (end < text.size() && text[end] != ',' && !IsLineEnd(text[end])) ++end;
  cell.append(text.substr(pos, end - pos));
  return end;
}

// A quoted cell, pos just behind its opening quote: the position behind its
// closing quote, or npos when it never closes.
size_t TakeQuoted(std::string_view text, size_t pos, std::string& cell) {
  for (;;) {
    size_t quote = text.find('"', pos);
    if (quote == std::string_view::npos) return quote;
    cell.append(text.substr(pos, quote - pos));
    if (quote + 1 < text.size() && text[quote + 1] == '"') {
      cell += '"';
      pos = quote + 2;
    } else {
      return quote + 1;
    }
  }
}

}  // namespace

CsvUnterminated ReadCsv(std::string_view text, CsvRows& rows) {
  rows.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    std::vector<std::string> row;
    for (;;) {
      std::string& cell = row.emplace_back();
      if (pos < text.size() && text[pos] == '"') {
        pos = TakeQuoted(text, pos + 1, cell);
        if (pos == std::string_view::npos)
          return {static_cast<int>(rows.size()) + 1, static_cast<int>(row.size())};
      }
      pos = TakePlain(text, pos, cell);
      if (pos < text.size() && text[pos] == ',') {
        ++pos;
        continue;
      }
      if (pos < text.size()) pos = SkipLineEnd(text, pos);
      break;
    }
    rows.push_back(std::move(row));
  }
  return {};
}

void AppendCsvCell(std::string_view cell, std::string& out) {
  if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
    out.append(cell);
    return;
  }
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void AppendCsvRow(const std::vector<std::string_view>& cells, std::string& out) {
  if (cells.size() == 1 && cells[0].empty()) {
    out += "\"\"";
  } else {
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) out += ',';
      AppendCsvCell(cells[i], out);
    }
  }
  out += "\r\n";
}
