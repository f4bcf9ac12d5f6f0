// The label markup: which tags change the style, and which text stays as written.
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using engine::Color;
using engine::ParseRichText;
using engine::RichText;
using engine::TextStyle;

namespace {

// The starting point for the tables below: size 20, so a run shown with 20 has had no size tag
// applied.
TextStyle Base() {
  TextStyle s;
  s.size = 20;
  s.color = Color::white();
  return s;
}

// A compact picture of the runs: "[text|b i size #rrggbbaa]" per run.
std::string Describe(const RichText& rt) {
  // A run's colour is printed only when a tag set it, so an inherited colour leaves no trace in
  // the text. The size is cut to a whole number.
  std::string out;
  for (size_t i = 0; i < rt.runs.size(); ++i) {
    const auto& r = rt.runs[i];
    // Room for eight hex digits and the terminator.
    char colour[16];
    snprintf(colour, sizeof colour, "%02x%02x%02x%02x", r.style.color.R8(), r.style.color.G8(), r.style.color.B8(),
             r.style.color.A8());
    out += "[" + r.text + "|" + (r.style.bold ? "b" : "") + (r.style.italic ? "i" : "") + " " +
           std::to_string(static_cast<int>(r.style.size)) + (rt.colorFromTag[i] ? std::string(" #") + colour : "") +
           "]";
  }
  return out;
}

// Signed sizes count from the enclosing size: 20 + 4 = 24, then 24 - 8 = 16. Percent and em scale
// it, 150% to 30 and 2em to 40. Tags nest, so the inner closing b leaves y bold, and x and y join
// into one run because their styles are equal.
TEST(RichText, TagsChangeTheStyleOfWhatTheyEnclose) {
  struct Case {
    const char* markup;
    const char* runs;
  } cases[] = {
      {"plain", "[plain| 20]"},
      {"a <b>bold</b> word", "[a | 20][bold|b 20][ word| 20]"},
      {"<i>it<b>both</b></i>", "[it|i 20][both|bi 20]"},
      {"<B>upper case tags</B>", "[upper case tags|b 20]"},
      {"<b><b>x</b>y</b>z", "[xy|b 20][z| 20]"},
      {"<color=#FF0000>red</color>", "[red| 20 #ff0000ff]"},
      {"<color=#00FF0080>half</color>", "[half| 20 #00ff0080]"},
      {"<color=\"#0000FF\">q</color>", "[q| 20 #0000ffff]"},
      {"<color=red>r<color=#00FF00>g</color>r</color>", "[r| 20 #ff0000ff][g| 20 #00ff00ff][r| 20 #ff0000ff]"},
      {"<size=30>big</size>", "[big| 30]"},
      {"<size=+4>a<size=-8>b</size></size>", "[a| 24][b| 16]"},
      {"<size=150%>p</size>", "[p| 30]"},
      {"<size=2em>e</size>", "[e| 40]"},
      {"one<br>two<br/>three", "[one\ntwo\nthree| 20]"},
      {"<b></b>empty tags vanish", "[empty tags vanish| 20]"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.markup, Base())), c.runs) << c.markup;
}

// An opening tag with a bad or missing value stays as text, yet its closing tag still vanishes, as
// stray closers do. The u tag is unknown, so both of its halves stay.
TEST(RichText, WhatIsNotOneOfTheTagsStaysAsWritten) {
  struct Case {
    const char* markup;
    const char* runs;
  } cases[] = {
      {"I <3 cats", "[I <3 cats| 20]"},
      {"a<b", "[a<b| 20]"},
      {"1 < 2 <b>x</b>", "[1 < 2 | 20][x|b 20]"},
      {"<u>under</u>", "[<u>under</u>| 20]"},
      {"<color=#GG0000>bad</color>", "[<color=#GG0000>bad| 20]"},
      {"<color=#FFF>short</color>", "[<color=#FFF>short| 20]"},
      {"<color>no value</color>", "[<color>no value| 20]"},
      {"<size=big>s</size>", "[<size=big>s| 20]"},
      {"<size=0>zero</size>", "[<size=0>zero| 20]"},
      {"<b=1>x", "[<b=1>x| 20]"},
      {"unclosed <b", "[unclosed <b| 20]"},
      {"stray </b></color></size>closers", "[stray closers| 20]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(ParseRichText(c.markup, Base())), c.runs) << c.markup;
}

// The base is bold and coloured here, to show that inherited style is not mistaken for a tag's.
TEST(RichText, UntaggedRunsKeepTheBaseStyle) {
  TextStyle base = Base();
  base.bold = true;
  base.color = Color(0.2f, 0.4f, 0.6f, 1);
  RichText rt = ParseRichText("x<color=#FFFFFF>y</color>z", base);
  // An ASSERT, because the checks below index the runs.
  ASSERT_EQ(rt.runs.size(), 3u);
  EXPECT_TRUE(rt.anyColorTag);
  EXPECT_EQ(rt.runs[0].style.color, base.color);
  EXPECT_TRUE(rt.runs[0].style.bold);
  EXPECT_FALSE(rt.colorFromTag[0]);
  EXPECT_TRUE(rt.colorFromTag[1]);
  // Closing the colour tag brings back the whole base style.
  EXPECT_EQ(rt.runs[2].style, rt.runs[0].style);
  EXPECT_FALSE(ParseRichText("<b>no colour</b>", base).anyColorTag);
}

TEST(RichText, StripShowsWhatAReaderSees) {
  // The br tag becomes a line break, and the lone < is kept because it opens no tag.
  EXPECT_EQ(engine::StripRichText("<b>Hi</b> <color=#FF0000>you</color><br>2 < 3"), "Hi you\n2 < 3");
}

}  // namespace
