#pragma once
// The localization table: for every text key, one text per table language, read from one CSV file
// whose header is "Key" followed by the language names in number order. A cell left empty in the
// selected language shows the fallback language's text instead; a key the table does not hold
// answers the empty string.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/localization/Language.h"

namespace engine {

class LocalizationTable {
 public:
  struct LoadResult {
    bool fileRead = false;  // false: the file could not be read and the table was left as it was
    int problems = 0;       // problems logged (each with file name and line)
    bool ok() const { return fileRead && problems == 0; }
  };

  /// Replaces the table's content with the file's. Every problem is logged as an error naming the
  /// file and line, and whatever rows could be read are kept. An unreadable file leaves the
  /// previous content in place.
  LoadResult LoadFile(const std::string& path);
  /// The same for CSV text already in memory; `sourceName` stands for the file name in messages.
  LoadResult LoadText(std::string_view csv, std::string_view sourceName);
  void Clear();

  /// Text of `key` in the selected language, or in the fallback language when that cell is empty;
  /// empty when the key is not in the table.
  std::string GetText(std::string_view key) const { return GetText(key, selected_); }
  std::string GetText(std::string_view key, Language language) const;
  /// The cell itself, with no fallback (for content checks).
  std::string GetCell(std::string_view key, Language language) const;
  bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
  /// Every key in table order.
  const std::vector<std::string>& keys() const { return keys_; }

  /// Selects the language of GetText. A value outside the enum is reported and selects the
  /// fallback language instead. Returns the language now selected. Raises onLanguageChanged when
  /// the selection actually changes.
  Language SelectLanguage(Language language);
  Language selectedLanguage() const { return selected_; }

  /// The language whose text stands in for an empty cell; English unless the content sets another.
  void SetFallbackLanguage(Language language);
  Language fallbackLanguage() const { return fallback_; }

  /// The table language for the device's preferred locales (most preferred first), falling back
  /// to this table's fallback language.
  Language ConvertDeviceLanguage(const std::vector<std::string>& preferredLocales) const;

  /// Raised with the new language after the selection changes.
  Event<Language> onLanguageChanged;

 private:
  using Row = std::array<std::string, kLanguageCount>;
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  const Row* Find(std::string_view key) const;

  std::vector<std::string> keys_;
  std::vector<Row> rows_;  // parallel to keys_
  std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;
  Language selected_ = Language::English;
  Language fallback_ = Language::English;
};

}  // namespace engine
