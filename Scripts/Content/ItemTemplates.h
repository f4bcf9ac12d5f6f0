#pragma once
// The item templates of the content as scene objects: a sprite renderer, an Item and a collider
// each, cloned into a level wherever the level places them. Their pictures come later (ContentPictures).
#include <map>
#include <string>
#include <vector>

#include "Scripts/Content/ContentReader.h"
#include "engine/core/GameObject.h"

class ItemTemplates {
 public:
  /// Makes one template of each definition, in the order `order` names them. Only while an
  /// engine runs: a check of the content alone makes none.
  void Make(const std::map<std::string, ItemTemplateDef>& defs, const std::vector<std::string>& order);
  /// The template of that name, or null.
  engine::GameObject* Find(const std::string& name) const;
  /// Every template by name.
  const std::map<std::string, engine::Ref<engine::GameObject>>& all() const { return templates_; }
  /// Destroys the templates (they are destroyed with the engine that holds them in any case).
  void Destroy();

 private:
  std::map<std::string, engine::Ref<engine::GameObject>> templates_;
};
