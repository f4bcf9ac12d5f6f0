#pragma once
// The menu scene's own pictures, drawn in code once per engine: control icons (white, to be
// tinted), the mode pictures (in colour) and scenery. Sizes are in pixels of the picture.
#include "Scripts/GameModes.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

namespace MenuSprites {
enum class Pointing { Left, Right, Up, Down };

engine::SpritePtr Gear(int size = 128);
engine::SpritePtr BackArrow(int size = 128);
engine::SpritePtr Chevron(Pointing where, int size = 128);
engine::SpritePtr Lock(int size = 128);
engine::SpritePtr Cross(int size = 128);
engine::SpritePtr Speaker(bool muted, int size = 128);
engine::SpritePtr Note(bool muted, int size = 128);
engine::SpritePtr Globe(int size = 128);
engine::SpritePtr Shield(int size = 128);
engine::SpritePtr Grid(int size = 128);
/// A bubble's tail: a triangle pointing down.
engine::SpritePtr Tail(int size = 64);
/// A soft white cloud, twice as wide as high.
engine::SpritePtr Cloud(int width = 256);
/// The picture on a game mode's card (its row names which).
engine::SpritePtr Mode(ModePicture picture, int size = 192);
/// A rounded panel of one colour, 9-sliced, for pictures that change with the character.
engine::SpritePtr TintedPanel(engine::Color color, int radius = 40);
}  // namespace MenuSprites
