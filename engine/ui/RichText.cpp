/*
 * Splits marked-up text into styled runs in one pass. ParseRichText collects characters in the
 * parser's pending text and offers each possible tag to Apply, which changes the style state or
 * refuses it. Text must be flushed before that state changes, since a run takes the style in force
 * at the moment of the flush. Refused tags fall back to ordinary characters.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  // The length check keeps a lone quote from being taken as both the opening and the closing one.
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

std::optional<Color> ParseColor(std::string_view value) {
  value = Unquote(value);
  if (!value.empty() && value[0] == '#') return Color::FromHex(value);
  struct Named {
    const char* name;
    Color color;
  };
  static constexpr Named kNames[] = {
      {"black", Color::black()},
      {"blue", Color::blue()},
      {"green", Color::green()},
      {"orange", Color::FromBytes(0xFF, 0x80, 0x00)},
      {"purple", Color::FromBytes(0xA0, 0x20, 0xF0)},
      {"red", Color::red()},
      {"white", Color::white()},
      {"yellow", Color::FromBytes(0xFF, 0xFF, 0x00)},
  };
  std::string lower = Lower(value);
  for (const Named& n : kNames)
    if (lower == n.name) return n.color;
  return std::nullopt;
}

std::optional<float> ParseNumber(std::string_view s) {
  s = Trim(s);
  // from_chars does not accept a leading plus, so it is removed here.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole string must be consumed; "12px" is refused rather than read as 12.
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// The new size for a <size=…> value, relative to the size in force and the label's base size.
std::optional<float> ParseSize(std::string_view value, float current, float base) {
  value = Unquote(value);
  if (value.empty()) return std::nullopt;
  float result;
  if (value.back() == '%') {
    auto n = ParseNumber(value.substr(0, value.size() - 1));
    if (!n) return std::nullopt;
    result = base * *n / 100.0f;
  } else if (value.size() > 2 && Lower(value.substr(value.size() - 2)) == "em") {
    auto n = ParseNumber(value.substr(0, value.size() - 2));
    if (!n) return std::nullopt;
    result = base * *n;
  } else {
    auto n = ParseNumber(value);
    if (!n) return std::nullopt;
    result = (value[0] == '+' || value[0] == '-') ? current + *n : *n;
  }
  // Written as a negation so that NaN is refused along with zero and negative sizes.
  if (!(result > 0)) return std::nullopt;
  return result;
}

// Bold and italic are depth counters because nested tags carry no value; colours and sizes are
// stacks so that closing one restores the enclosing value. `base` is held by reference and must
// outlive the parser.
struct Parser {
  const TextStyle& base;
  RichText out;
  int bold = 0, italic = 0;
  std::vector<Color> colors;
  std::vector<float> sizes;
  std::string pending;

  TextStyle Current() const {
    TextStyle s = base;
    // Tags can only add bold or italic; a base style that already has them keeps them throughout.
    s.bold = base.bold || bold > 0;
    s.italic = base.italic || italic > 0;
    if (!colors.empty()) s.color = colors.back();
    if (!sizes.empty()) s.size = sizes.back();
    return s;
  }

  // Called before the style changes: the text so far belongs to the style in force.
  void Flush() {
    if (pending.empty()) return;
    TextStyle s = Current();
    bool tagged = !colors.empty();
    // Text that returns to the same style joins the previous run. The tag flag is compared too, so
    // text tagged with the base colour itself still gets its own run, and colorFromTag stays
    // parallel to runs.
    if (!out.runs.empty() && out.runs.back().style == s && out.colorFromTag.back() == tagged) {
      out.runs.back().text += pending;
    } else {
      out.runs.push_back({pending, s});
      out.colorFromTag.push_back(tagged);
    }
    out.anyColorTag = out.anyColorTag || tagged;
    pending.clear();
  }

  // Applies the tag between '<' and '>'; false when it is not one of ours (it stays as text).
  bool Apply(std::string_view body) {
    body = Trim(body);
    bool closing = !body.empty() && body[0] == '/';
    if (closing) body = Trim(body.substr(1));
    std::string_view name = body, value;
    bool hasValue = false;
    if (size_t eq = body.find('='); eq != std::string_view::npos) {
      name = Trim(body.substr(0, eq));
      value = body.substr(eq + 1);
      hasValue = true;
    }
    std::string n = Lower(name);
    if (!closing && !hasValue && (n == "br" || n == "br/" || n == "br /")) {
      // A line break leaves the style alone, so it joins the pending text without a flush.
      pending += '\n';
      return true;
    }
    if (n == "b" || n == "i") {
      if (hasValue) return false;
      int& depth = n == "b" ? bold : italic;
      Flush();
      // Clamped at zero, so a stray closing tag is swallowed and does not cancel a later opening
      // one.
      depth = closing ? std::max(0, depth - 1) : depth + 1;
      return true;
    }
    if (n == "color" || n == "size") {
      if (closing) {
        if (hasValue) return false;
        Flush();
        auto pop = [](auto& stack) {
          if (!stack.empty()) stack.pop_back();
        };
        if (n == "color") pop(colors);
        else pop(sizes);
        return true;
      }
      if (!hasValue) return false;
      if (n == "color") {
        // The value is read before anything is changed, so a bad one can be refused with the style
        // stack intact.
        auto c = ParseColor(value);
        if (!c) return false;
        Flush();
        colors.push_back(*c);
      } else {
        auto s = ParseSize(value, Current().size, base.size);
        if (!s) return false;
        Flush();
        sizes.push_back(*s);
      }
      return true;
    }
    return false;
  }
};

}  // namespace

RichText ParseRichText(std::string_view markup, const TextStyle& base) {
  Parser p{base};
  size_t i = 0;
  while (i < markup.size()) {
    char c = markup[i];
    if (c == '<') {
      size_t close = markup.find('>', i + 1);
      // A tag never spans another '<': "a < b <b>c" keeps the first '<' as text.
      size_t nextOpen = markup.find('<', i + 1);
      if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
          p.Apply(markup.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    // A refused '<' is added alone and scanning resumes just after it, so the rest of the would-be
    // tag is copied as text.
    p.pending += c;
    ++i;
  }
  p.Flush();
  // A member is not moved implicitly on return; without std::move the runs would be copied.
  return std::move(p.out);
}

std::string StripRichText(std::string_view markup) {
  // Uses the same parser, so refused tags remain in the result as text; the styles are discarded.
  RichText rt = ParseRichText(markup, TextStyle{});
  std::string out;
  for (const TextRun& r : rt.runs) out += r.text;
  return out;
}

}  // namespace engine
