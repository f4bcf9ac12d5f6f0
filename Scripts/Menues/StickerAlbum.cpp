/*
 * Turns the characters' level data and the saved progress into pages of stickers, then shows one
 * page at a time. Open recomputes the pages and rebuilds their objects through makePage, so
 * progress made since the last opening appears. Arrows and swipes all end in Show, which wraps the
 * page number and updates the page objects, portrait and dots together. Say uses the page's level
 * id and the sticker's item id to look up a recorded name.
 */
#include "Scripts/Menues/StickerAlbum.h"

#include <algorithm>
#include <map>
#include <set>

#include "Scripts/CharacterInfo.h"
#include "Scripts/DialoguesCreator.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Managers/GameData.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/SaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
const Item* ItemOf(const Ref<GameObject>& t) { return t ? t->GetComponent<Item>() : nullptr; }

// The swipe that turns a page: a fifth of the screen's height, about a finger's sweep.
float SwipeDistance() { return static_cast<float>(Screen::height()) * 0.2f; }
}  // namespace

std::vector<StickerAlbum::Page> StickerAlbum::Pages(const std::vector<CharacterInfo*>& characters,
                                                    const GameData& progress) {
  std::vector<Page> pages;
  for (CharacterInfo* c : characters) {
    if (!c) continue;
    Page page;
    page.character = c;
    // Keeps one sticker per item id across all of the character's levels; a repeat keeps the name
    // and template of its first appearance.
    std::map<std::string, size_t> at;  // item id -> sticker
    // Gathered over all levels and applied to the stickers at the end, because a later level can
    // find an object whose sticker an earlier level created.
    std::set<std::string> found;
    for (const CharacterInfo::SceneLevel& stage : c->levelGroup)
      for (const SceneLevelInfo* level : stage.levels) {
        if (!level) continue;
        if (page.levelId.empty()) page.levelId = level->id;
        // This level's item ids in objective order, repeats included, since the saved count below
        // is a count of objectives and not of distinct ids.
        std::vector<std::string> wanted;
        for (size_t i = 0; i < level->objectives.size(); ++i) {
          const Item* item = ItemOf(level->objectives[i]);
          if (!item || item->id.empty()) continue;
          wanted.push_back(item->id);
          if (at.count(item->id)) continue;
          at[item->id] = page.stickers.size();
          // The list of names may be shorter than the list of objectives; the template object's
          // own name then stands in.
          std::string name = i < level->objectiveNames.size() ? level->objectiveNames[i] : level->objectives[i]->name;
          page.stickers.push_back({item->id, name, level->objectives[i], false});
        }
        const GameData::LevelProgress* record = progress.GetLevelInfo(level->id);
        if (!record) continue;
        // A finished play asked for the level's first objectives (all, or as many as a grown-up chose).
        if (record->wasCompleted) {
          // With 5 wanted ids, a count of 3 marks the first three and a count of 9 is cut to 5. A
          // count of zero or less marks all five.
          size_t n = std::min(wanted.size(), static_cast<size_t>(std::max(record->objectivesCount, 0)));
          if (record->objectivesCount <= 0) n = wanted.size();
          found.insert(wanted.begin(), wanted.begin() + static_cast<std::ptrdiff_t>(n));
        }
        if (!record->itemObjective) continue;
        // These indices point into the level's placements, not its objectives. Placements that the
        // level never asked for are dropped by the search in wanted, and indices outside the list
        // are skipped.
        for (int32_t index : *record->itemObjective) {
          if (index < 0 || static_cast<size_t>(index) >= level->levels.size()) continue;
          const Item* item = ItemOf(level->levels[static_cast<size_t>(index)].objectTemplate);
          if (item && std::find(wanted.begin(), wanted.end(), item->id) != wanted.end()) found.insert(item->id);
        }
      }
    // A character with nothing to find gets no page, so page numbers need not match positions in
    // the characters list.
    if (page.stickers.empty()) continue;
    for (Sticker& s : page.stickers) s.found = found.count(s.id) > 0;
    pages.push_back(std::move(page));
  }
  return pages;
}

void StickerAlbum::Open() {
  std::vector<CharacterInfo*> shown = characters;
  if (shown.empty())
    if (GameManager* gm = GameManager::Instance.get()) shown = gm->CharacterLevels;
  // Stands in when there is no saved progress, so the album can still be built.
  GameData none;
  SaveManager* save = SaveManager::Instance.get();
  const GameData* data = save ? save->gameData() : nullptr;
  pages_ = Pages(shown, data ? *data : none);

  // The page objects of the previous opening are removed first, or they would pile up under
  // pagesRoot.
  for (const Ref<GameObject>& p : pageObjects_)
    if (p) Destroy(p.get());
  pageObjects_.clear();
  if (RectTransform* root = pagesRoot.get())
    for (size_t i = 0; i < pages_.size(); ++i) {
      GameObject* go = GameObject::Create<RectTransform>("Page" + std::to_string(i), root);
      auto* rt = static_cast<RectTransform*>(go->transform());
      // Anchors at opposite corners with no size difference stretch the page over the whole root.
      rt->SetAnchors({0, 0}, {1, 1});
      rt->SetSizeDelta({0, 0});
      if (makePage) makePage(*this, rt, pages_[i], static_cast<int>(i));
      pageObjects_.emplace_back(go);
    }
  if (GameObject* c = container.get()) c->SetActive(true);
  page_ = 0;
  Show(0);
}

void StickerAlbum::Close() {
  if (GameObject* c = container.get()) c->SetActive(false);
}

void StickerAlbum::Show(int page) {
  const int n = static_cast<int>(pages_.size());
  if (n == 0) return;
  // Keeps the result in 0 to n - 1 for negative input too: with 4 pages, -1 becomes 3 and 4
  // becomes 0.
  page_ = ((page % n) + n) % n;
  for (int i = 0; i < n; ++i)
    if (GameObject* p = pageObjects_[static_cast<size_t>(i)].get()) p->SetActive(i == page_);
  if (Image* face = portrait.get()) face->SetSprite(pages_[static_cast<size_t>(page_)].character->image);
  if (RectTransform* d = dots.get())
    for (int i = 0; i < d->childCount(); ++i)
      if (Image* dot = d->GetChild(i)->GetComponent<Image>())
        dot->SetColor(i == page_ ? Color(1, 1, 1, 1) : Color(1, 1, 1, 0.4f));
}

void StickerAlbum::Say(int page, int sticker) {
  if (page < 0 || page >= static_cast<int>(pages_.size())) return;
  const Page& p = pages_[static_cast<size_t>(page)];
  if (sticker < 0 || sticker >= static_cast<int>(p.stickers.size())) return;
  const std::string& id = p.stickers[static_cast<size_t>(sticker)].id;
  DialoguesCreator names;
  // Two sound ids are tried for the name, the second only when the first has no voice; with
  // neither, the tap stays silent.
  auto voice = names.GetVoice(names.GetWordSoundId(p.levelId, id, true));
  if (!voice) voice = names.GetVoice(names.GetWordSoundId(p.levelId, id, false));
  if (!voice) return;
  voice->Stop(kNameId);
  voice->Play(kNameId);
}

// Nothing follows the finger during the drag; the whole decision is taken at its end.
void StickerAlbum::OnBeginDrag(PointerEventData&) {}
void StickerAlbum::OnDrag(PointerEventData&) {}

void StickerAlbum::OnEndDrag(PointerEventData& e) {
  // Only sideways travel from the press point counts. On a screen 1000 high the threshold is 200,
  // so -250 turns to the next page, 200 to the previous one, and 150 does nothing.
  float dx = e.position.x - e.pressPosition.x;
  if (std::abs(dx) < SwipeDistance()) return;
  // A finger sweeping to the left brings the next page, as a book's page turns.
  if (dx < 0) NextPage();
  else PrevPage();
}
