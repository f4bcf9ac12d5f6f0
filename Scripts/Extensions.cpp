/*
 * Cleans item and stage names into readable words, and copies the layout of one UI rectangle onto
 * another.
 */
#include "Scripts/Extensions.h"

#include <cctype>

#include "engine/ui/RectTransform.h"

namespace Extensions {

std::string FormatItemName(std::string_view itemName) {
  std::string s(itemName);
  // Drops everything before the first underscore; the underscore itself turns into a blank and is
  // trimmed at the end.
  if (size_t u = s.find('_'); u != std::string::npos) s = s.substr(u);
  for (char& c : s)
    if (c == '_' || c == '-') c = ' ';
  // Digits go before the capitals are examined, so "Water2Bucket" still becomes "Water Bucket".
  std::string noDigits;
  for (char c : s)
    if (!(c >= '0' && c <= '9')) noDigits += c;
  // A blank before every capital that follows a word character (letter, digit or underscore).
  std::string spaced;
  for (size_t i = 0; i < noDigits.size(); ++i) {
    char c = noDigits[i];
    if (i > 0 && c >= 'A' && c <= 'Z') {
      // isalnum needs an unsigned value, and bytes from 0x80 up, as in accented UTF-8 letters,
      // count as word characters.
      unsigned char prev = static_cast<unsigned char>(noDigits[i - 1]);
      if (std::isalnum(prev) || prev == '_' || prev >= 0x80) spaced += ' ';
    }
    spaced += c;
  }
  if (size_t paren = spaced.find('('); paren != std::string::npos) spaced = spaced.substr(0, paren);
  size_t b = spaced.find_first_not_of(' ');
  // A name such as "123" has nothing left and gives an empty string.
  if (b == std::string::npos) return {};
  size_t e = spaced.find_last_not_of(' ');
  return spaced.substr(b, e - b + 1);
}

// If either pointer is null, the destination stays as it was.
void CopyRectTransformSettings(engine::RectTransform* destination, const engine::RectTransform* source) {
  if (!destination || !source) return;
  destination->SetAnchorMin(source->anchorMin());
  destination->SetAnchorMax(source->anchorMax());
  destination->SetAnchoredPosition(source->anchoredPosition());
  destination->SetSizeDelta(source->sizeDelta());
  destination->SetPivot(source->pivot());
  destination->SetLocalScale(source->localScale());
  destination->SetLocalRotation(source->localRotation());
  destination->SetLocalPosition(source->localPosition());
}

}  // namespace Extensions
