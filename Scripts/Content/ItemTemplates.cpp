/*
 * Turns item definitions into template objects and keeps them in one map under each definition's
 * own name. Make fills that map, Find looks a template up in it, and Destroy empties it.
 */
#include "Scripts/Content/ItemTemplates.h"

#include "Scripts/Gameplay/Item.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

void ItemTemplates::Make(const std::map<std::string, ItemTemplateDef>& defs, const std::vector<std::string>& order) {
  if (!Engine::Current()) return;
  for (const std::string& name : order) {
    // at() throws when order holds a name without a definition, so order may list only keys of
    // defs.
    const ItemTemplateDef& def = defs.at(name);
    GameObject* t = GameObject::CreateTemplate(def.name);
    t->transform()->SetLocalScale({def.scale[0], def.scale[1], def.scale[2]});
    t->AddComponent<SpriteRenderer>();
    t->AddComponent<Item>([&](Item& item) { item.id = def.id; });
    // Any word other than "box" or "circle", an empty one included, ends in a polygon collider.
    if (def.collider == "box") t->AddComponent<BoxCollider2D>();
    else if (def.collider == "circle") t->AddComponent<CircleCollider2D>();
    else t->AddComponent<PolygonCollider2D>();
    templates_[def.name] = t;
  }
}

GameObject* ItemTemplates::Find(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second.get();
}

void ItemTemplates::Destroy() {
  for (auto& [name, t] : templates_)
    if (t && Engine::Current()) DestroyImmediate(t.get());
  templates_.clear();
}
