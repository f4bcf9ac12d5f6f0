#pragma once
// The id a tween is filed under: a text, or an object (a component often files its own tweens
// under itself). Ids are global: killing by an id reaches every tween with that id.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class TweenId {
 public:
  TweenId() = default;
  TweenId(const char* text) : TweenId(std::string_view(text ? text : "")) {}  // NOLINT: ids read as literals
  TweenId(std::string_view text);                                             // NOLINT
  TweenId(const std::string& text) : TweenId(std::string_view(text)) {}       // NOLINT
  TweenId(const Object* object);                                              // NOLINT

  bool empty() const { return kind_ == Kind::None; }
  bool operator==(const TweenId&) const = default;
  /// For messages: the text, or "object <instance id>" style description.
  std::string ToString() const;

 private:
  enum class Kind : uint8_t { None, Text, Object };
  Kind kind_ = Kind::None;
  uint64_t value_ = 0;  // interned text number, or the object's registry slot and generation
};

}  // namespace engine
