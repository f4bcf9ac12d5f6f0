#pragma once
// The markup of text labels: a few tags that change the style of the text they enclose.
//
//   <b>…</b>  <i>…</i>                      bold, italic (they nest)
//   <color=#RRGGBB>  <color=#RRGGBBAA>       colour (also <color="#…">, and the names black, blue,
//   <color=red> … </color>                   green, orange, purple, red, white, yellow)
//   <size=N> <size=+N> <size=-N> <size=N%> <size=Nem> … </size>   font size, in the label's units
//   <br>                                     line break
//
// Tag names ignore letter case. A '<' that does not start one of these tags, and a tag whose
// value cannot be read, stay in the text as written, so a stray "<3" or "a<b" shows as typed.
// Closing tags pop the innermost open colour or size; a closing tag with nothing open is dropped.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/TextShaper.h"

namespace engine {

struct RichText {
  /// Runs in text order; neighbours always differ in style. Empty text gives no runs.
  std::vector<TextRun> runs;
  /// Per run: its colour was set by a tag (the others carry the base colour).
  std::vector<bool> colorFromTag;
  bool anyColorTag = false;
};

/// `base` is the style outside every tag; a <size> tag in units of base.size.
RichText ParseRichText(std::string_view markup, const TextStyle& base);

/// The text a reader sees: tags removed, <br> as "\n".
std::string StripRichText(std::string_view markup);

}  // namespace engine
