#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {

// File format: {"version":1,"int":{...},"float":{...},"string":{...}}.
PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) { Load(); }

void PreferenceStore::Load() {
  if (path_.empty() || !files::Exists(path_)) return;
  std::string error;
  auto text = files::ReadText(path_, &error);
  bool ok = false;
  if (text) {
    try {
      auto j = nlohmann::json::parse(*text);
      if (j.is_object()) {
        std::map<std::string, Value> read;
        if (j.contains("int"))
          for (auto& [k, v] : j.at("int").items()) {
            int64_t n = v.get<int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) throw std::out_of_range("int out of range for " + k);
            read[k] = static_cast<int32_t>(n);
          }
        if (j.contains("float"))
          for (auto& [k, v] : j.at("float").items()) read[k] = v.get<float>();
        if (j.contains("string"))
          for (auto& [k, v] : j.at("string").items()) read[k] = v.get<std::string>();
        values_ = std::move(read);
        ok = true;
      } else {
        error = "not a JSON object";
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  if (!ok) {
    std::string aside = files::MoveAside(path_);
    Log::Warning("Preferences file " + path_ + " is unreadable (" + error + "); using defaults" +
                 (aside.empty() ? std::string() : ", old file kept as " + aside));
    values_.clear();
    dirty_ = true;  // the next flush writes a good file
  }
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
  if (auto* f = std::get_if<float>(&it->second)) return static_cast<int32_t>(*f);
  return def;
}

float PreferenceStore::GetFloat(const std::string& key, float def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  if (auto* v = std::get_if<int32_t>(&it->second)) return static_cast<float>(*v);
  return def;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return def;
}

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
void PreferenceStore::DeleteKey(const std::string& key) { dirty_ = values_.erase(key) > 0 || dirty_; }
void PreferenceStore::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool PreferenceStore::Flush() {
  if (!dirty_ || path_.empty()) return true;
  nlohmann::json j = {{"version", 1}, {"int", nlohmann::json::object()}, {"float", nlohmann::json::object()},
                      {"string", nlohmann::json::object()}};
  for (auto& [k, v] : values_) {
    if (auto* i = std::get_if<int32_t>(&v)) j["int"][k] = *i;
    else if (auto* f = std::get_if<float>(&v)) j["float"][k] = *f;
    else j["string"][k] = std::get<std::string>(v);
  }
  std::string error;
  if (!files::WriteAtomic(path_, j.dump(2) + "\n", &error)) {
    Log::Error("Preferences could not be saved: " + error);
    return false;
  }
  dirty_ = false;
  return true;
}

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
void PlayerPrefs::Save() { Store().Flush(); }

}  // namespace engine
