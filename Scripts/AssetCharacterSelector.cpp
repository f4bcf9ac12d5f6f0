/*
 * Swaps the sprite of the image on the same object for the one listed under a character.
 */
#include "Scripts/AssetCharacterSelector.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

using namespace engine;

void AssetCharacterSelector::AssetData::LoadAsset(Image* image) const {
  if (image) image->SetSprite(asset);
}

std::vector<AssetCharacterSelector::AssetData> AssetCharacterSelector::EmptyEntries() {
  std::vector<AssetData> out;
  for (CharacterName c : {CharacterName::Torvex, CharacterName::Kindral, CharacterName::Pellam, CharacterName::Grumbek,
                          CharacterName::Whirlo})
    out.push_back({c, nullptr});
  return out;
}

void AssetCharacterSelector::LoadAsset(CharacterName character) {
  if (!isAbailable) return;
  Image* image = GetComponent<Image>();
  // The loop does not stop at a match: with two entries for one character the later sprite is set
  // last. Without a match the image keeps its sprite.
  for (const AssetData& entry : assets)
    if (entry.character == character) entry.LoadAsset(image);
}
