#include "engine/tween/TweenId.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {
// Texts are interned once so that comparing ids in the update loop and in kills is an integer
// compare; the table only grows by the distinct ids a game uses (a handful).
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct Interned {
  std::unordered_map<std::string, uint64_t, TextHash, std::equal_to<>> numbers;
  std::vector<const std::string*> texts;
};
Interned& Table() {
  static Interned table;
  return table;
}
}  // namespace

TweenId::TweenId(std::string_view text) {
  if (text.empty()) return;
  Interned& t = Table();
  auto it = t.numbers.find(text);
  if (it == t.numbers.end()) {
    it = t.numbers.emplace(std::string(text), t.texts.size()).first;
    t.texts.push_back(&it->first);
  }
  kind_ = Kind::Text;
  value_ = it->second;
}

TweenId::TweenId(const Object* object) {
  if (!object) return;
  ObjectId id = object->id();
  kind_ = Kind::Object;
  value_ = (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

std::string TweenId::ToString() const {
  switch (kind_) {
    case Kind::None: return "";
    case Kind::Text: return *Table().texts[static_cast<size_t>(value_)];
    case Kind::Object: {
      if (Object* o = Registry::Get({static_cast<uint32_t>(value_ >> 32), static_cast<uint32_t>(value_)}))
        return o->GetName();
      return "(destroyed object)";
    }
  }
  return "";
}

}  // namespace engine
