/*
 * Keeps the settings in a map in memory and exchanges them with one JSON file. The constructor
 * loads the file once; setters change only the map and mark it dirty, and Flush writes the whole
 * map back if it is dirty and the store may write. A failed load still leaves a usable store, with
 * writing switched off where the existing file has to be kept. PlayerPrefs forwards its calls to
 * the running engine's store.
 */
#include "engine/core/Preferences.h"

#include <cfloat>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

// File format: {"version":1,"int":{...},"float":{...},"string":{...}}.
PreferenceStore::PreferenceStore(std::string path, bool writable) : path_(std::move(path)), writable_(writable) {
  try {
    Load();
  } catch (const std::exception& e) {
    // Whatever went wrong, the game starts: on defaults, and without touching the file.
    values_.clear();
    writable_ = false;
    Log::Warning("Preferences file " + path_ + " could not be read (" + e.what() + "); using the default settings");
  }
}

void PreferenceStore::Load() {
  if (path_.empty()) return;
  // A store that may only read leaves the folder alone, leftovers included.
  if (writable_) files::RemoveStaleTemporaries(path_);
  files::ReadResult file = files::ReadRegularFile(path_, kMaxFileBytes);
  // With no file yet the map stays empty and nothing is dirty, so no file is written until
  // something changes.
  if (file.status == files::ReadStatus::Missing) return;
  if (file.status == files::ReadStatus::Denied || file.status == files::ReadStatus::NotAFile ||
      file.status == files::ReadStatus::Failed) {
    // Not damage: what is there stays where it is, and this run's settings live in memory only.
    writable_ = false;
    Log::Warning("Preferences: " + file.error + "; using the default settings, and saving none over it");
    return;
  }
  // A read that gave no contents but is none of the cases above goes on with its own error text
  // and is handled like damage.
  std::string error = file.error;
  bool ok = false;
  if (file) {
    try {
      ok = ReadValues(nlohmann::json::parse(file.bytes.begin(), file.bytes.end()), error);
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (!ok) {
    std::string aside = writable_ ? files::MoveAside(path_) : std::string();
    Log::Warning("Preferences file " + path_ + " is unreadable (" + error + "); using defaults" +
                 (aside.empty() ? std::string() : ", old file kept as " + aside));
    values_.clear();
    dirty_ = true;  // the next flush writes a good file
  }
}

bool PreferenceStore::ReadValues(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // A value of the wrong type costs its own key only; the next flush writes the file without it.
  auto drop = [&](const std::string& what, const std::string& why) {
    Log::Warning("Preferences file " + path_ + ": " + what + " is unreadable (" + why + "); it takes its default");
    dirty_ = true;
  };
  auto section = [&](const char* name) -> const nlohmann::json* {
    auto it = j.find(name);
    // An absent section is no error: it is skipped without a warning and does not mark the store
    // dirty.
    if (it == j.end()) return nullptr;
    if (it->is_object()) return &*it;
    drop(std::string("the section \"") + name + "\"", "not an object");
    return nullptr;
  };
  auto key = [](const char* section, const std::string& k) { return "\"" + k + "\" (" + section + ")"; };
  // Values are gathered apart and moved in at the end, so an exception halfway leaves values_ as
  // it was.
  std::map<std::string, Value> read;
  if (const nlohmann::json* ints = section("int"))
    for (const auto& [k, v] : ints->items()) {
      // The check follows how the number is written, so 3.0 is refused here. Unsigned values are
      // compared as uint64_t, since one above the int64_t range would turn negative if read as
      // signed. 2147483647 is kept and 2147483648 is dropped.
      if (!v.is_number_integer()) drop(key("int", k), "not a whole number");
      else if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)
                                      : v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX)
        drop(key("int", k), "beyond a 32-bit number");
      else read[k] = static_cast<int32_t>(v.get<int64_t>());
    }
  if (const nlohmann::json* floats = section("float"))
    for (const auto& [k, v] : floats->items()) {
      // Whole numbers are accepted too: 2 reads as 2.0f. The range is tested on the double, before
      // narrowing: 1e39 is finite there but beyond FLT_MAX. The negated comparison would also drop
      // a NaN.
      if (!v.is_number()) drop(key("float", k), "not a number");
      else if (double d = v.get<double>(); !(std::fabs(d) <= FLT_MAX)) drop(key("float", k), "beyond a 32-bit number");
      else read[k] = static_cast<float>(d);
    }
  // A key present in several sections keeps the value read last: a string replaces a float, and a
  // float replaces an integer.
  if (const nlohmann::json* strings = section("string"))
    for (const auto& [k, v] : strings->items()) {
      if (!v.is_string()) drop(key("string", k), "not a string");
      else read[k] = v.get<std::string>();
    }
  values_ = std::move(read);
  return true;
}

// A stored float is cut toward zero, so 2.9 gives 2 and -2.9 gives -2; a stored string gives the
// default.
int32_t PreferenceStore::GetInt(const std::string& key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  if (auto* f = std::get_if<float>(&it->second)) return static_cast<int32_t>(*f);
  return def;
}

// A stored integer is converted, exactly up to 16777216 in size; beyond that it may be rounded, as
// 16777217 becomes 16777216.
float PreferenceStore::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  if (auto* v = std::get_if<int32_t>(&it->second)) return static_cast<float>(*v);
  return def;
}

// Numbers are not turned into text: a key holding one gives the default.
std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return def;
}

// The new value replaces the old one together with its type, so a key that held a string now holds
// an integer. The store becomes dirty even if the value is the same.
void PreferenceStore::SetInt(const std::string& key, int32_t v) {
  values_[key] = v;
  dirty_ = true;
}
void PreferenceStore::SetFloat(const std::string& key, float v) {
  values_[key] = v;
  dirty_ = true;
}
void PreferenceStore::SetString(const std::string& key, const std::string& v) {
  values_[key] = v;
  dirty_ = true;
}
bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }
// Deleting an absent key does not make the store dirty, but an earlier unsaved change stays
// pending.
void PreferenceStore::DeleteKey(const std::string& key) { dirty_ = values_.erase(key) > 0 || dirty_; }
void PreferenceStore::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool PreferenceStore::Flush() {
  // True also covers having nothing to write or not being allowed to, so it does not prove that a
  // file exists.
  if (!dirty_ || path_.empty() || !writable_) return true;  // not writable: said once, when read
  nlohmann::json j = {{"version", 1},
                      {"int", nlohmann::json::object()},
                      {"float", nlohmann::json::object()},
                      {"string", nlohmann::json::object()}};
  for (auto& [k, v] : values_) {
    // The type held in the map picks the section, so each key is written to one section only.
    if (auto* i = std::get_if<int32_t>(&v)) j["int"][k] = *i;
    else if (auto* f = std::get_if<float>(&v)) j["float"][k] = *f;
    else j["string"][k] = std::get<std::string>(v);
  }
  std::string error;
  // On failure dirty_ stays set, so the next Flush tries again.
  if (!files::WriteAtomic(path_, j.dump(2) + "\n", &error)) {
    Log::Error("Preferences could not be saved: " + error);
    return false;
  }
  dirty_ = false;
  return true;
}

// Looked up on each call and not cached, so the calls follow whichever engine Engine::Get returns.
static PreferenceStore& Store() { return Engine::Get().preferences(); }
int32_t PlayerPrefs::GetInt(const std::string& k, int32_t d) { return Store().GetInt(k, d); }
float PlayerPrefs::GetFloat(const std::string& k, float d) { return Store().GetFloat(k, d); }
std::string PlayerPrefs::GetString(const std::string& k, const std::string& d) { return Store().GetString(k, d); }
void PlayerPrefs::SetInt(const std::string& k, int32_t v) { Store().SetInt(k, v); }
void PlayerPrefs::SetFloat(const std::string& k, float v) { Store().SetFloat(k, v); }
void PlayerPrefs::SetString(const std::string& k, const std::string& v) { Store().SetString(k, v); }
bool PlayerPrefs::HasKey(const std::string& k) { return Store().HasKey(k); }
void PlayerPrefs::DeleteKey(const std::string& k) { Store().DeleteKey(k); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
// The result of Flush is dropped here; a failed save shows only in the log.
void PlayerPrefs::Save() { Store().Flush(); }

}  // namespace engine
