#pragma once
// The sticker album: a page per character with a sticker for every object that character's levels
// ask for, in colour once found, a grey shape until then. What was found is read from the saved
// progress as it is: a finished play of a level found its first `objectivesCount` objectives, and
// the latest play's list names the placed objects found since (by their place among the level's
// placements). A tap on a sticker says its name in the character's voice; arrows or a swipe turn
// the pages.
#include <functional>
#include <string>
#include <vector>

#include "Scripts/GameEnums.h"
#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine
class CharacterInfo;
class GameData;

class StickerAlbum : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
  ENGINE_COMPONENT(StickerAlbum)
 public:
  struct Sticker {
    std::string id;                          // the object's item id
    std::string templateName;                // the first template that shows it
    engine::Ref<engine::GameObject> object;  // that template
    bool found = false;
  };
  struct Page {
    CharacterInfo* character = nullptr;
    /// A level of the character: names voices in the character's voice.
    std::string levelId;
    std::vector<Sticker> stickers;
  };

  /// The pages `progress` fills: one per character with at least one object to find, the
  /// stickers in the order the levels first ask for them.
  static std::vector<Page> Pages(const std::vector<CharacterInfo*>& characters, const GameData& progress);

  engine::Ref<engine::GameObject> container;
  /// Where the pages go; their stickers are made by `makePage` for each page in turn.
  engine::Ref<engine::RectTransform> pagesRoot;
  engine::Ref<engine::Image> portrait;
  /// One dot per page: the current one lit.
  engine::Ref<engine::RectTransform> dots;
  /// Makes a page's stickers under `parent` (the builder's look).
  std::function<void(StickerAlbum&, engine::RectTransform* parent, const Page& page, int pageIndex)> makePage;
  /// The characters shown; the game's when empty.
  std::vector<CharacterInfo*> characters;

  /// Reads the progress and shows the first page.
  void Open();
  void Close();
  void NextPage() { Show(page_ + 1); }
  void PrevPage() { Show(page_ - 1); }
  void Show(int page);
  /// Says a sticker's name, as the character says it in play.
  void Say(int page, int sticker);
  int page() const { return page_; }
  const std::vector<Page>& pages() const { return pages_; }
  /// The id the last name was played under (for tests: the voice of a sticker).
  static constexpr const char* kNameId = "AlbumName";

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  std::vector<Page> pages_;
  std::vector<engine::Ref<engine::GameObject>> pageObjects_;
  int page_ = 0;
};
