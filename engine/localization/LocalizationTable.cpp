/*
 * Loads localization CSV text into parallel key and text lists plus an index, and answers lookups
 * from them. LoadFile reads the file and hands its content to LoadText, which settles what each
 * column means from the header, gathers rows into local containers while noting problems, and
 * replaces the members only at the end. Lookups go through Find, and GetText adds the fallback for
 * empty cells. The selected and fallback languages live apart from the content, so a load or Clear
 * changes neither and raises no language event.
 */
#include "engine/localization/LocalizationTable.h"

#include <algorithm>
#include <optional>

#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/localization/Csv.h"
#include "engine/localization/DeviceLanguage.h"
#include "engine/localization/TextUtil.h"

namespace engine {

namespace {

constexpr std::string_view kKeyHeading = "Key";

// Which table language each column holds; column 0 is the key.
using ColumnMap = std::vector<std::optional<Language>>;

// Column c holds language c - 1: column 1 is English (0) and column 28 is Bosnian (27). Column 0
// stays unset because it holds the key.
ColumnMap StandardColumns() {
  ColumnMap columns(kLanguageCount + 1);
  for (int i = 0; i < kLanguageCount; ++i) columns[static_cast<size_t>(i) + 1] = static_cast<Language>(i);
  return columns;
}

// The comparison is exact, so a heading that differs only in case or blanks fails here and goes
// through ColumnsByName, which accepts it but has it reported.
bool IsStandardHeader(const std::vector<std::string>& cells) {
  if (cells.size() != static_cast<size_t>(kLanguageCount) + 1 || cells[0] != kKeyHeading) return false;
  for (int i = 0; i < kLanguageCount; ++i)
    if (cells[static_cast<size_t>(i) + 1] != kLanguageNames[static_cast<size_t>(i)]) return false;
  return true;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += separator;
    out += p;
  }
  return out;
}

// Reads a header that differs from the standard one by its headings, and says how it differs.
ColumnMap ColumnsByName(const std::vector<std::string>& cells, std::string& difference) {
  // Columns start out unset, and LoadText skips unset ones, so an unknown or repeated heading
  // drops its column without shifting the others.
  ColumnMap columns(cells.size());
  std::vector<std::string> parts;
  if (!text::EqualsIgnoreCase(text::Trim(cells[0]), kKeyHeading))
    parts.push_back(Format("the first heading is \"{0}\", not \"Key\"", cells[0]));
  std::array<bool, kLanguageCount> seen{};
  for (size_t c = 1; c < cells.size(); ++c) {
    std::optional<Language> language = ParseLanguage(cells[c]);
    if (!language) {
      // c counts from 0 with the key column included, so c + 1 gives the column number as a person
      // counts it: the first language column is reported as 2.
      parts.push_back(Format("column {0} \"{1}\" is not a table language and is ignored", c + 1, cells[c]));
      continue;
    }
    auto index = static_cast<size_t>(*language);
    if (seen[index]) {
      parts.push_back(Format("column {0} repeats {1} and is ignored", c + 1, LanguageName(*language)));
      continue;
    }
    // The first column of a language wins; a later one with the same name is reported and stays
    // unset.
    seen[index] = true;
    columns[c] = language;
  }
  std::vector<std::string> missing;
  for (int i = 0; i < kLanguageCount; ++i)
    if (!seen[static_cast<size_t>(i)]) missing.emplace_back(kLanguageNames[static_cast<size_t>(i)]);
  if (!missing.empty()) parts.push_back("no column for " + Join(missing, ", ") + " (those texts fall back)");
  // Reached when every language was found once and nothing was ignored, for example with \"key\"
  // for \"Key\" or two columns swapped; LoadText still needs a description to log.
  if (parts.empty()) parts.emplace_back("headings differ in spelling or order; columns are read by name");
  difference = Join(parts, "; ");
  return columns;
}

}  // namespace

LocalizationTable::LoadResult LocalizationTable::LoadFile(const std::string& path) {
  std::string error;
  std::optional<std::string> content = files::ReadText(path, &error);
  if (!content) {
    Log::Error(Format("{0}: cannot read the localization table ({1}); keeping the texts already loaded", path, error));
    return {};
  }
  return LoadText(*content, path);
}

LocalizationTable::LoadResult LocalizationTable::LoadText(std::string_view csvText, std::string_view sourceName) {
  csv::Document doc = csv::Parse(csvText);
  // Only the problem list is moved out; doc.records is still read below. Header and row problems
  // are appended to the parser's own.
  std::vector<csv::Problem> problems = std::move(doc.problems);

  std::vector<std::string> keys;
  std::vector<Row> rows;
  std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index;
  std::vector<int> lines;  // of each kept key, for naming the first of two equal keys

  size_t firstData = 1;
  ColumnMap columns;
  if (doc.records.empty()) {
    problems.push_back({1, "the table is empty; expected a header row \"Key\" followed by the language names"});
  } else {
    const csv::Record& header = doc.records.front();
    if (IsStandardHeader(header.cells)) {
      columns = StandardColumns();
    } else {
      // One recognisable language name, or a first cell reading \"Key\", is enough to treat the
      // record as a header. Only when both are absent is it taken as data.
      bool namesLanguages = std::any_of(header.cells.begin() + 1, header.cells.end(),
                                        [](const std::string& c) { return ParseLanguage(c).has_value(); });
      if (!namesLanguages && !text::EqualsIgnoreCase(text::Trim(header.cells[0]), kKeyHeading)) {
        problems.push_back({header.line,
                            "no header row (\"Key\" followed by the language names); reading the columns in the "
                            "standard order"});
        columns = StandardColumns();
        // The first record is a text row here, so the row loop must start with it rather than skip
        // it.
        firstData = 0;
      } else {
        std::string difference;
        columns = ColumnsByName(header.cells, difference);
        problems.push_back({header.line, "the header does not match the table languages: " + difference});
      }
    }
  }

  for (size_t r = firstData; r < doc.records.size(); ++r) {
    const csv::Record& rec = doc.records[r];
    // The width comes from the column map, not from the widest row: with the standard columns it
    // is 28 languages + 1 key = 29. Rows of another width are reported but still read.
    const size_t expected = columns.size();
    const size_t found = rec.cells.size();
    if (found != expected)
      problems.push_back(
          {rec.line, Format("expected {0} cells, found {1}; {2}", expected, found,
                            found < expected ? "the missing texts are left empty" : "the extra cells are ignored")});
    const std::string& key = rec.cells[0];
    // A row whose cells are all empty is a spacer and is passed over silently; one with texts but
    // no key is reported, since those texts would be unreachable.
    if (key.empty()) {
      bool blank = std::all_of(rec.cells.begin(), rec.cells.end(), [](const std::string& c) { return c.empty(); });
      if (!blank) problems.push_back({rec.line, "the row has no key and is skipped"});
      continue;
    }
    // Keys are compared exactly, letter case and blanks included, and the first row with a key
    // wins. The index value also finds that row's line number, because lines grows in step with
    // keys.
    if (auto it = index.find(key); it != index.end()) {
      problems.push_back({rec.line, Format("the key \"{0}\" was already given on line {1}; this row is ignored", key,
                                           lines[it->second])});
      continue;
    }
    Row row;
    // The smaller width bounds both arrays: with 29 expected, a row of 31 cells stops after cell
    // 28, and a row of 3 fills only columns 1 and 2, leaving the other texts empty.
    for (size_t c = 1; c < std::min(found, expected); ++c)
      if (columns[c]) row[static_cast<size_t>(*columns[c])] = rec.cells[c];
    // The size before the push is the position the key is about to take; keys, rows and lines must
    // then each grow by one to stay aligned.
    index.emplace(key, keys.size());
    keys.push_back(key);
    rows.push_back(std::move(row));
    lines.push_back(rec.line);
  }

  // Parser problems were listed before the header and row ones; sorting merges them by line, and
  // being stable it keeps the parser's first on a shared line.
  std::stable_sort(problems.begin(), problems.end(),
                   [](const csv::Problem& a, const csv::Problem& b) { return a.line < b.line; });
  for (const csv::Problem& p : problems) Log::Error(Format("{0}:{1}: {2}", sourceName, p.line, p.message));

  // All three are replaced together because index_ holds positions in rows_. Text without records
  // also gets here, so it empties the table and still returns fileRead true with a problem
  // counted.
  keys_ = std::move(keys);
  rows_ = std::move(rows);
  index_ = std::move(index);
  return {true, static_cast<int>(problems.size())};
}

void LocalizationTable::Clear() {
  keys_.clear();
  rows_.clear();
  index_.clear();
}

// The pointer refers into rows_, so it must not be kept across a load or Clear.
const LocalizationTable::Row* LocalizationTable::Find(std::string_view key) const {
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : &rows_[it->second];
}

std::string LocalizationTable::GetText(std::string_view key, Language language) const {
  const Row* row = Find(key);
  if (!row) return {};
  // fallback_ is a safe index because SetFallbackLanguage refuses values outside the table. If the
  // fallback cell is empty as well, the result is empty, just as for an unknown key.
  if (!IsValidLanguage(language)) language = fallback_;
  const std::string& text = (*row)[static_cast<size_t>(language)];
  return text.empty() ? (*row)[static_cast<size_t>(fallback_)] : text;
}

std::string LocalizationTable::GetCell(std::string_view key, Language language) const {
  const Row* row = Find(key);
  if (!row || !IsValidLanguage(language)) return {};
  return (*row)[static_cast<size_t>(language)];
}

Language LocalizationTable::SelectLanguage(Language language) {
  if (!IsValidLanguage(language)) {
    Log::Error(Format("Localization: there is no table language {0}; selecting {1} instead",
                      static_cast<int32_t>(language), LanguageName(fallback_)));
    language = fallback_;
  }
  if (language != selected_) {
    // Stored before the event is raised, so listeners that call GetText already get the new
    // language. Returning selected_ also reflects a selection made by a listener.
    selected_ = language;
    onLanguageChanged.Invoke(language);
  }
  return selected_;
}

void LocalizationTable::SetFallbackLanguage(Language language) {
  if (!IsValidLanguage(language)) {
    Log::Error(Format("Localization: there is no table language {0}; the fallback stays {1}",
                      static_cast<int32_t>(language), LanguageName(fallback_)));
    return;
  }
  fallback_ = language;
}

Language LocalizationTable::ConvertDeviceLanguage(const std::vector<std::string>& preferredLocales) const {
  return engine::ConvertDeviceLanguage(preferredLocales, fallback_);
}

}  // namespace engine
