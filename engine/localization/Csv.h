#pragma once
// A tolerant reader of RFC 4180 CSV text: quoted fields with doubled quotes and line breaks inside,
// CRLF or LF line ends, an optional UTF-8 byte order mark. Hand-edited tables do break, so instead
// of giving up the reader notes each problem with its line and reads on.
#include <string>
#include <string_view>
#include <vector>

namespace engine::csv {

struct Record {
  std::vector<std::string> cells;
  int line = 0;  // physical line (from 1) on which the record starts
};

struct Problem {
  int line = 0;
  std::string message;
};

struct Document {
  std::vector<Record> records;
  std::vector<Problem> problems;
};

/// Splits `text` into records. Line breaks inside quoted fields come out as "\n" whatever the file
/// used. Blank lines are skipped. Bytes that are not valid UTF-8 become U+FFFD (one problem per
/// line). A quote left open drops its record and reading resumes on the line after the quote, so
/// one stray quote costs one row, not the rest of the file.
Document Parse(std::string_view text);

}  // namespace engine::csv
