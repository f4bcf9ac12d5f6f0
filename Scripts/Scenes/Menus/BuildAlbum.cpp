// The sticker album's screen: a back arrow, the character of the page with a dot per page, the
// stickers in a grid as large as the page allows, and arrows to turn the pages.
#include <algorithm>
#include <cmath>

#include "Scripts/CharacterInfo.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Menues/MenuSprites.h"
#include "Scripts/Menues/StickerAlbum.h"
#include "Scripts/Scenes/Menus/MenuBuild.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "engine/ui/Image.h"

using namespace engine;
using namespace UiBuild;

namespace MenuBuild {

namespace {
// The page's area in canvas units: clear of the arrows at a 4:3 screen's sides.
constexpr Vector2 kPageSize{1120, 770};

struct Grid {
  int columns = 1;
  float cell = 0;
};
// The most columns' worth of square cells that still fits every sticker, with the largest cell.
Grid Fit(int count, Vector2 area) {
  Grid best;
  for (int columns = 1; columns <= std::max(count, 1); ++columns) {
    int rows = (count + columns - 1) / columns;
    float cell = std::min(area.x / static_cast<float>(columns), area.y / static_cast<float>(std::max(rows, 1)));
    if (cell > best.cell) best = {columns, cell};
  }
  best.cell = std::min(best.cell, 230.0f);
  return best;
}

void MakePage(StickerAlbum& album, RectTransform* parent, const StickerAlbum::Page& page, int pageIndex) {
  if (RectTransform* dots = album.dots.get()) {
    if (pageIndex == 0)
      for (int i = dots->childCount() - 1; i >= 0; --i) DestroyImmediate(dots->GetChild(i)->gameObject());
    RectTransform* dot = Element("Dot" + std::to_string(pageIndex), dots, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                 {22, 22});
    AddImage(dot, UiSprites::Disc(64), Color(1, 1, 1, 0.4f))->raycastTarget = false;
    // The dots stay centred whatever their number.
    const int n = dots->childCount();
    for (int i = 0; i < n; ++i)
      static_cast<RectTransform*>(dots->GetChild(i))
          ->SetAnchoredPosition({dots->rect().width * 0.5f + 40.0f * (static_cast<float>(i) - (n - 1) * 0.5f), 0});
  }
  const int count = static_cast<int>(page.stickers.size());
  const Grid grid = Fit(count, kPageSize);
  const int rows = (count + grid.columns - 1) / grid.columns;
  Ref<StickerAlbum> ref(&album);
  for (int i = 0; i < count; ++i) {
    const StickerAlbum::Sticker& s = page.stickers[static_cast<size_t>(i)];
    const int row = i / grid.columns, column = i % grid.columns;
    // The last row is centred under the full ones.
    const int inRow = row == rows - 1 ? count - row * grid.columns : grid.columns;
    Vector2 at{(static_cast<float>(column) - (inRow - 1) * 0.5f) * grid.cell,
               ((rows - 1) * 0.5f - static_cast<float>(row)) * grid.cell};
    RectTransform* card = Element("Sticker" + std::to_string(i), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at,
                                  {grid.cell * 0.9f, grid.cell * 0.9f});
    Image* face = AddImage(card, UiSprites::RoundedRect(40),
                           s.found ? Color(1, 1, 1, 1) : Color(0.86f, 0.87f, 0.92f, 1), true);
    GameContent::Instance().LoadTemplatePicture(s.templateName);
    const Item* item = s.object ? s.object->GetComponent<Item>() : nullptr;
    Image* picture = AddImage(Fill("Picture", card, grid.cell * 0.12f), item ? item->sprite : nullptr,
                              s.found ? Color(1, 1, 1, 1) : Color(0, 0, 0, 0.2f));
    picture->preserveAspect = true;
    picture->raycastTarget = false;
    // Only a found sticker answers: the others are places still to fill.
    if (!s.found) {
      face->raycastTarget = false;
      continue;
    }
    Button* b = AddButton(card, [ref, pageIndex, i] {
      if (StickerAlbum* a = ref.get()) a->Say(pageIndex, i);
    });
    b->targetGraphic = face;
  }
}
}  // namespace

StickerAlbum* BuildAlbum(RectTransform* canvas) {
  RectTransform* root = Fill("StickerAlbum", canvas);
  // The paper of the album; it also takes the swipes that turn the pages.
  AddImage(root, nullptr, Color(0.99f, 0.93f, 0.78f, 1));
  auto* album = root->gameObject()->AddComponent<StickerAlbum>([&](StickerAlbum& a) {
    a.container = root->gameObject();
    a.makePage = MakePage;
  });
  Ref<StickerAlbum> ref(album);

  RoundButton(
      "Back", root, {0, 1}, {110, -100}, 150, kRed, MenuSprites::BackArrow(),
      [ref] {
        if (StickerAlbum* a = ref.get()) a->Close();
      },
      "Sfx_ButtonBack");
  RectTransform* portraitRt = Element("Portrait", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -100}, {160, 160});
  Image* portrait = AddImage(portraitRt, nullptr);
  portrait->preserveAspect = true;
  portrait->raycastTarget = false;
  RectTransform* dotsBack = Element("Dots", root, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, -205}, {400, 34});
  AddImage(dotsBack, UiSprites::RoundedRect(17), Color(0.55f, 0.42f, 0.3f, 0.55f), true)->raycastTarget = false;
  RectTransform* pages = Element("Pages", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -95}, kPageSize);
  RoundButton("PrevPage", root, {0, 0.5f}, {85, -95}, 130, kOrange, MenuSprites::Chevron(MenuSprites::Pointing::Left),
              [ref] {
                if (StickerAlbum* a = ref.get()) a->PrevPage();
              });
  RoundButton("NextPage", root, {1, 0.5f}, {-85, -95}, 130, kOrange, MenuSprites::Chevron(MenuSprites::Pointing::Right),
              [ref] {
                if (StickerAlbum* a = ref.get()) a->NextPage();
              });
  album->portrait = portrait;
  album->dots = dotsBack;
  album->pagesRoot = pages;
  root->gameObject()->SetActive(false);
  return album;
}

}  // namespace MenuBuild
