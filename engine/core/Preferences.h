#pragma once
// The key-value preference store: 32-bit integers, floats and strings, one file in the user's
// data folder, written atomically. A damaged file is moved aside and reads give the defaults.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

class PreferenceStore {
 public:
  /// `path` empty: memory only (nothing is ever written).
  explicit PreferenceStore(std::string path);

  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Writes the file if anything changed since the last flush; false (and a logged error) on failure.
  bool Flush();
  const std::string& path() const { return path_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  void Load();
  std::string path_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
};

/// Static access to the running engine's preference store.
class PlayerPrefs {
 public:
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
