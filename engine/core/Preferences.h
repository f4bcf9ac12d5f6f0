#pragma once
// The key-value preference store: 32-bit integers, floats and strings, one file in the user's
// data folder, written atomically. A damaged file is moved aside and reads give the defaults; a
// value of the wrong type gives that key's default alone. A file that is there but cannot be read
// (no permission, not a regular file) is left as it is, and the store then never writes over it.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class PreferenceStore {
 public:
  /// The largest preferences file read: a real one is a few hundred bytes.
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;

  /// `path` empty: memory only (nothing is ever written). `writable` false: the file is read but
  /// never written (another game holds the data folder).
  explicit PreferenceStore(std::string path, bool writable = true);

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
  /// False when flushes leave the file alone (see the constructor, and files that cannot be read).
  bool writable() const { return writable_; }

 private:
  using Value = std::variant<int32_t, float, std::string>;
  void Load();
  /// Reads the values of a parsed file, one key at a time; false when it is not a settings file.
  bool ReadValues(const nlohmann::json& j, std::string& error);
  std::string path_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool writable_ = true;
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
