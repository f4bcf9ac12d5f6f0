#include "engine/localization/Csv.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Format.h"

namespace engine::csv {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at s[i], or 0 when the bytes there are not one.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t b = byte(i);
  if (b < 0x80) return 1;
  size_t len = 0;
  uint32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    cp = b & 0x1Fu;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    cp = b & 0x0Fu;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    cp = b & 0x07u;
  } else {
    return 0;
  }
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not text.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  return len;
}

// Copies `text` with invalid bytes replaced, noting each affected line once.
std::string SanitizeUtf8(std::string_view text, std::vector<Problem>& problems) {
  std::string out;
  out.reserve(text.size());
  int line = 1;
  int lastReported = 0;
  for (size_t i = 0; i < text.size();) {
    size_t len = Utf8SequenceLength(text, i);
    if (len == 0) {
      if (lastReported != line) {
        problems.push_back({line, "text is not valid UTF-8; the bad bytes are shown as U+FFFD"});
        lastReported = line;
      }
      out += kReplacement;
      ++i;
      continue;
    }
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++line;
    out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  void Run(Document& doc) {
    while (pos_ < s_.size()) ReadRecord(doc);
  }

 private:
  bool AtEnd() const { return pos_ >= s_.size(); }
  bool AtLineBreak() const { return !AtEnd() && (s_[pos_] == '\n' || s_[pos_] == '\r'); }

  // Consumes one line break (CRLF, LF or a lone CR).
  void SkipLineBreak() {
    if (s_[pos_] == '\r' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  void ReadRecord(Document& doc) {
    Record rec;
    rec.line = line_;
    std::string field;
    bool sawText = false;  // the record is more than one empty field (a blank line)
    for (;;) {
      field.clear();
      if (!AtEnd() && s_[pos_] == '"') {
        sawText = true;
        int quoteLine = line_;
        size_t quotePos = pos_;
        if (!ReadQuoted(field)) {
          doc.problems.push_back({quoteLine, "quoted field is never closed; this row is skipped"});
          ResumeAfterLineOf(quotePos, quoteLine);
          return;
        }
        bool strayText = !AtEnd() && s_[pos_] != ',' && !AtLineBreak();
        if (strayText && line_ > quoteLine) {
          // A field that ran over lines and then meets text after its "closing" quote almost
          // always began with a quote that was never closed, and swallowed the rows between.
          doc.problems.push_back(
              {quoteLine, Format("quoted field is never closed (it runs on to line {0}); this row is skipped", line_)});
          ResumeAfterLineOf(quotePos, quoteLine);
          return;
        }
        while (!AtEnd() && s_[pos_] != ',' && !AtLineBreak()) field += s_[pos_++];
        if (strayText)
          doc.problems.push_back({line_, "text after a closing quote; a quote inside a quoted field must be doubled"});
      } else {
        while (!AtEnd() && s_[pos_] != ',' && !AtLineBreak()) field += s_[pos_++];
        if (!field.empty()) sawText = true;
      }
      rec.cells.push_back(field);
      if (!AtEnd() && s_[pos_] == ',') {
        ++pos_;
        sawText = true;
        continue;
      }
      if (!AtEnd()) SkipLineBreak();
      break;
    }
    if (sawText) doc.records.push_back(std::move(rec));
  }

  // Reads a quoted field from its opening quote; false when the file ends inside it.
  bool ReadQuoted(std::string& field) {
    ++pos_;
    while (!AtEnd()) {
      char c = s_[pos_];
      if (c == '"') {
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '"') {
          field += '"';
          pos_ += 2;
          continue;
        }
        ++pos_;
        return true;
      }
      if (c == '\r' || c == '\n') {
        SkipLineBreak();
        field += '\n';
        continue;
      }
      field += c;
      ++pos_;
    }
    return false;
  }

  void ResumeAfterLineOf(size_t from, int line) {
    pos_ = from;
    line_ = line;
    while (!AtEnd() && !AtLineBreak()) ++pos_;
    if (!AtEnd()) SkipLineBreak();
  }

  std::string_view s_;
  size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

Document Parse(std::string_view text) {
  Document doc;
  if (text.starts_with(kBom)) text.remove_prefix(kBom.size());
  std::string clean = SanitizeUtf8(text, doc.problems);
  Reader(clean).Run(doc);
  std::stable_sort(doc.problems.begin(), doc.problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return doc;
}

}  // namespace engine::csv
