#pragma once
// Loud checks of the references a scene's builder wires into a component.
//
// A field the builder must set is not a state to live with: a silent `if (!x) return;` turns a
// forgotten wire into a feature that quietly does nothing. A component names each such field once,
// in its Start:
//
//   void Start() override {
//     WIRING_REQUIRE(leftBar);  // returns from Start when the builder left it unset
//     ...
//   }
//
// A debug build stops at the first missing field. A release build logs one error naming the
// component, its object and the field, and switches the behaviour off, so that its updates never
// run half-built; the rest of the scene plays on. Absence that is a normal state (an optional
// part, an object that may be destroyed, a sound the content may lack) keeps its plain guard.
#include <cassert>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine::wiring {

/// The error for a field left unset: "<Type> on '<object>': <field> was not wired by its builder".
inline std::string Describe(const Component& owner, std::string_view field) {
  std::string text = owner.TypeName();
  text += " on '";
  text += owner.GetName();
  text += "': ";
  text += field;
  text += " was not wired by its builder";
  return text;
}

/// What a release build does about a missing field: one error, and a behaviour stops updating.
inline void Report(Component& owner, std::string_view field) {
  Log::Error(Describe(owner, field));
  if (auto* behaviour = dynamic_cast<Behaviour*>(&owner)) behaviour->SetEnabled(false);
}

/// Reports a missing field and, in a debug build, stops there. Always false, for `||`.
inline bool Fail(Component& owner, const char* field) {
  Report(owner, field);
  assert(!"a field the scene's builder must set is missing (the error above names it)");
  return false;
}

}  // namespace engine::wiring

/// True when `field` (a handle, pointer or anything that tests as a bool) is set; otherwise the
/// component is reported (see above) and the result is false. Use inside a component's member.
#define WIRED(field) (static_cast<bool>(field) || ::engine::wiring::Fail(*this, #field))

/// Returns from the calling member (a void one, normally Start) when `field` is missing.
#define WIRING_REQUIRE(field)  \
  do {                         \
    if (!WIRED(field)) return; \
  } while (false)
