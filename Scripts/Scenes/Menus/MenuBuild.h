#pragma once
// Pieces the menu scene builder shares: colours, round picture buttons, localized labels, and the
// builders of each menu and popup (called in this order by MainScreenScene::Build).
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class AgePanel;
class CharacterSelector;
class GameModeSelector;
class MainScreen;
class ParentsCorner;
class SettingsMenu;
class StickerAlbum;

namespace MenuBuild {

inline const engine::Color kInk{0.20f, 0.19f, 0.33f, 1};
inline const engine::Color kSky{0.56f, 0.83f, 0.98f, 1};
inline const engine::Color kGreen{0.33f, 0.76f, 0.36f, 1};
inline const engine::Color kBlue{0.30f, 0.58f, 0.94f, 1};
inline const engine::Color kOrange{1.0f, 0.62f, 0.22f, 1};
inline const engine::Color kRed{0.93f, 0.35f, 0.33f, 1};
inline const engine::Color kGold{1.0f, 0.80f, 0.20f, 1};
inline const engine::Color kGrownUp{0.50f, 0.56f, 0.70f, 1};
inline const engine::Color kDim{0.06f, 0.08f, 0.20f, 0.55f};

/// A disc button with a white icon; the click runs `onClick` and plays `sfx` (a sound name).
engine::Button* RoundButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                            engine::Vector2 pos, float size, engine::Color color, engine::SpritePtr icon,
                            std::function<void()> onClick, const std::string& sfx = "Sfx_Button");
/// Marks the button's icon as an arrow pointing sideways: it turns round in a mirrored layout.
engine::Button* PointsSideways(engine::Button* button);
/// A label showing a table text that follows language changes.
engine::Text* LocalizedLabel(engine::RectTransform* rt, const std::string& key, float size, engine::Color color = kInk,
                             bool bold = false);
/// Plays a named sound on every click of `button`.
void ClickSound(engine::Button* button, const std::string& sfx);

/// The character roulette with the stage list; inactive.
CharacterSelector* BuildCharacterSelector(engine::RectTransform* canvas, std::function<void()> back);
/// The game mode selector; inactive.
GameModeSelector* BuildGameModeSelector(engine::RectTransform* canvas, std::function<void()> back);
/// The settings button's popup (closed) and its menu component.
SettingsMenu* BuildSettings(engine::RectTransform* canvas);
/// The parents' corner (closed).
ParentsCorner* BuildParentsCorner(engine::RectTransform* canvas);
/// The sticker album's screen (closed).
StickerAlbum* BuildAlbum(engine::RectTransform* canvas);
/// The age gate (closed).
AgePanel* BuildAgePanel(engine::RectTransform* canvas);
/// The more-apps frame (closed) with its web view template; fills the main screen's fields.
void BuildMoreApps(engine::RectTransform* canvas, MainScreen& main);

}  // namespace MenuBuild
