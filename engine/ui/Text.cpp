/*
 * Lays a label's text out, keeps the result as a texture and adds it to the mesh as one quad.
 * MakeKey gathers the settings a layout depends on, and MeasureInto measures again only when that
 * key differs from the one stored with the last result. Fitted does this for the current
 * rectangle, and PopulateMesh renders a new picture when the fitted key is not the drawn one.
 * Layout works in screen pixels; dividing by the scale brings results back to the label's units.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::string Text::defaultLanguage;
std::vector<std::string> Text::keepWhole_;
int Text::breaksGeneration_ = 0;

// An equal list returns early, since a new generation changes every label's key and makes them all
// lay out again.
void Text::SetKeepWhole(std::vector<std::string> phrases) {
  if (phrases == keepWhole_) return;
  keepWhole_ = std::move(phrases);
  LineBreaksChanged();
}

namespace {

// Slack for comparing laid-out sizes with the rectangle: shaped widths are whole pixels.
constexpr float kFitSlack = 0.5f;

// The tolerance is relative: 2 and 2.0001 count as equal, 2 and 2.001 do not.
bool NearlyEqual(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

Text::~Text() { ReleaseTexture(); }

void Text::OnDestroy() { ReleaseTexture(); }

void Text::ReleaseTexture() {
  if (cache_.texture != 0) {
    Engine* e = Engine::Current();
    // The owner is only compared, not used, until it proves to be the current renderer; a texture
    // of a renderer that is gone is just forgotten. Zeroing the handle afterwards lets OnDestroy
    // and the destructor both call this.
    if (e && e->platform().renderer == cache_.textureOwner) cache_.textureOwner->DestroyTexture(cache_.texture);
  }
  cache_.texture = 0;
  cache_.textureOwner = nullptr;
}

ITextShaper* Text::Shaper() const {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  ITextShaper* shaper = e->platform().text;
  if (!shaper) {
    static const Engine* warned = nullptr;
    // Remembering the engine limits the warning to one for all labels, while a different engine
    // can warn again.
    if (warned != e) {
      warned = e;
      Log::Warning("Text: the platform has no text shaper; text labels stay empty");
    }
  }
  return shaper;
}

// Prefers the scale of the drawn picture, so sizes hold still while the label is being scaled.
// Callers divide by the result, so a scale near zero becomes 1.
float Text::MeasureScale() const {
  if (cache_.drawn && cache_.scale > 0) return cache_.scale;
  float s = ScreenScale();
  return s > 1e-3f ? s : 1.0f;
}

std::vector<TextRun> Text::Runs(float px, float scale, bool* tagged) const {
  TextStyle base;
  // The base size goes in as units so that it matches the sizes in tags; the loop at the end turns
  // both into pixels. At scale 2, a px of 72 goes in as 36 and comes out as 72, and a tag size of
  // 50 becomes 100.
  base.size = px / scale;
  base.bold = bold;
  base.italic = italic;
  base.color = Color::white();
  std::vector<TextRun> runs;
  if (!richText) {
    if (!text_.empty()) runs.push_back({text_, base});
    *tagged = false;
  } else {
    RichText rt = ParseRichText(text_, base);
    *tagged = rt.anyColorTag;
    // With coloured parts the picture carries every colour, the label's own included; without,
    // it is white and the label's colour tints it when drawn.
    Color own = color().WithAlpha(1);
    for (size_t i = 0; i < rt.runs.size(); ++i)
      if (rt.anyColorTag && !rt.colorFromTag[i]) rt.runs[i].style.color = own;
    runs = std::move(rt.runs);
  }
  for (TextRun& r : runs) r.style.size *= scale;
  return runs;
}

int Text::Column() const {
  // Relies on TextAnchor listing its values row by row: MiddleRight is 5, so column 2 here and row
  // 1 in PopulateMesh.
  int column = static_cast<int>(alignment) % 3;
  // A paragraph that starts in a right-to-left script begins at the right: left and right
  // alignment name the start and the end of its lines.
  if (column != 1 && text::StartsRightToLeft(text_, richText)) column = 2 - column;
  return column;
}

ParagraphStyle Text::Paragraph(float wrapPx, float scale) const {
  ParagraphStyle p;
  p.wrapWidth = wrapPx;
  int column = Column();
  p.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  p.lineSpacing = lineSpacing * scale;
  p.language = language.empty() ? defaultLanguage : language;
  p.keepWhole = keepWhole_;
  return p;
}

// A setting that affects the layout or the picture has to be in the key, or a change to it leaves
// the old picture showing.
Text::Key Text::MakeKey(float scale, float wrapPx, float fitWidthPx, float fitHeightPx, bool forLayout) const {
  Key k;
  k.text = text_;
  k.size = fontSize;
  k.sizeMin = fontSizeMin;
  k.sizeMax = fontSizeMax;
  k.lineSpacing = lineSpacing;
  k.scale = scale;
  k.wrapPx = wrapPx;
  k.bold = bold;
  k.italic = italic;
  k.richText = richText;
  k.autoSize = autoSize;
  k.forLayout = forLayout;
  // The rectangle's size counts only when it picks the font size, so a taller rectangle does not
  // redraw a label of fixed size.
  if (autoSize && !forLayout) {
    k.fitWidthPx = fitWidthPx;
    k.fitHeightPx = fitHeightPx;
  }
  k.align = Column();
  k.language = language.empty() ? defaultLanguage : language;
  k.breaksGeneration = breaksGeneration_;
  if (richText && text_.find('<') != std::string::npos) k.tagTint = color().WithAlpha(1);
  return k;
}

// Runs and Paragraph read the label's fields, not the key, so the key must be made from the
// current settings right before the call. The returned reference is to `m` itself.
const Text::Measured& Text::MeasureInto(Measured& m, const Key& key) const {
  if (m.valid && m.key == key) return m;
  m.key = key;
  m.valid = true;
  m.metrics = TextMetrics{};
  ITextShaper* shaper = Shaper();
  const float scale = key.scale;
  float px = (key.autoSize && key.forLayout ? fontSizeMax : fontSize) * scale;
  if (!shaper) {
    m.px = px;
    return m;
  }
  bool tagged = false;
  ParagraphStyle para = Paragraph(key.wrapPx, scale);
  auto layoutAt = [&](float size) { return shaper->Measure(Runs(size, scale, &tagged), para); };
  if (key.autoSize && !key.forLayout) {
    // Sizes are whole pixels on the screen; the largest that fits wins, else the smallest.
    int lo = std::max(1, static_cast<int>(std::ceil(fontSizeMin * scale - 1e-3f)));
    // Sizes 10 to 72 at scale 1.5 give 15 to 108. The small slack keeps a rounding error from
    // costing a whole pixel size.
    int hi = std::max(lo, static_cast<int>(std::floor(fontSizeMax * scale + 1e-3f)));
    auto fits = [&](const TextMetrics& t) {
      return t.width <= key.fitWidthPx + kFitSlack && t.height <= key.fitHeightPx + kFitSlack && !t.wordsSplit;
    };
    int best = lo;
    TextMetrics bestMetrics = layoutAt(static_cast<float>(lo));
    // When even the smallest size does not fit, it is used anyway and the text may overflow.
    if (fits(bestMetrics)) {
      TextMetrics top = layoutAt(static_cast<float>(hi));
      if (fits(top)) {
        best = hi, bestMetrics = std::move(top);
      } else {
        int a = lo, b = hi;  // fits(a), !fits(b)
        // Halves the gap, taking it that sizes below a fitting one fit too. With 15 fitting and 18
        // not, it tries 16, which fits, then 17, which does not, and ends with 16 and its metrics.
        while (b - a > 1) {
          int mid = (a + b) / 2;
          TextMetrics t = layoutAt(static_cast<float>(mid));
          if (fits(t)) a = mid, best = mid, bestMetrics = std::move(t);
          else b = mid;
        }
      }
    }
    m.px = static_cast<float>(best);
    m.metrics = std::move(bestMetrics);
    return m;
  }
  m.px = px;
  m.metrics = layoutAt(px);
  return m;
}

const Text::Measured& Text::Fitted(float scale) const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  float wrapPx = wordWrapping ? std::max(0.0f, r.width) * scale : 0;
  // A wrapping label of zero width would put every character on its own line; treat it as unset.
  if (wordWrapping && wrapPx <= 0) wrapPx = 0;
  return MeasureInto(cache_.fitted, MakeKey(scale, wrapPx, r.width * scale, r.height * scale, false));
}

float Text::renderedFontSize() const {
  float scale = MeasureScale();
  return Fitted(scale).px / scale;
}

Vector2 Text::renderedSize() const {
  float scale = MeasureScale();
  const TextMetrics& m = Fitted(scale).metrics;
  return {m.width / scale, m.height / scale};
}

int Text::lineCount() const { return static_cast<int>(Fitted(MeasureScale()).metrics.lines.size()); }

// Measures into a temporary, so asking about other widths does not push out the cached layouts.
Vector2 Text::GetPreferredValues(float width) const {
  float scale = MeasureScale();
  Measured tmp;
  const Measured& m = MeasureInto(tmp, MakeKey(scale, std::max(0.0f, width) * scale, 0, 0, true));
  return {m.metrics.width / scale, m.metrics.height / scale};
}

float Text::preferredWidth() const {
  float scale = MeasureScale();
  return MeasureInto(cache_.unwrapped, MakeKey(scale, 0, 0, 0, true)).metrics.width / scale;
}

// Wraps at the width the rectangle has now, so a layout must set the width before it reads this.
// Its cache slot is separate from preferredWidth's, so reading the two in turn does not measure
// again each time.
float Text::preferredHeight() const {
  float scale = MeasureScale();
  RectTransform* rt = rectTransform();
  float wrapPx = wordWrapping && rt ? std::max(0.0f, rt->rect().width) * scale : 0;
  return MeasureInto(cache_.wrapped, MakeKey(scale, wrapPx, 0, 0, true)).metrics.height / scale;
}

void Text::PopulateMesh(UiMesh& mesh) {
  RectTransform* rt = rectTransform();
  Engine* engine = Engine::Current();
  if (!rt || !engine || !engine->platform().renderer) return;
  ITextShaper* shaper = Shaper();
  if (!shaper) return;
  auto toScreen = LocalToScreen();
  if (!toScreen) return;
  const auto& m = *toScreen;
  // The root of the determinant's size ignores rotation and mirroring: a uniform scale of 2 gives
  // 2 at any angle.
  const float screenScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  if (!(screenScale > 1e-3f)) return;

  // While the scale is on the move, keep stretching the picture drawn at the last steady scale.
  bool moving = cache_.drawn && !NearlyEqual(screenScale, cache_.scale) &&
                !NearlyEqual(screenScale, cache_.lastSeenScale);
  // Stored after the test above, which needs the previous value. For scales 1, 1.2, 1.4, 1.4 the
  // picture is stretched twice and drawn afresh at the second 1.4.
  cache_.lastSeenScale = screenScale;
  float scale = moving ? cache_.scale : screenScale;

  const Measured& fitted = Fitted(scale);
  if (!cache_.drawn || !(cache_.drawnKey == fitted.key)) {
    IRenderer* renderer = engine->platform().renderer;
    bool tagged = false;
    std::vector<TextRun> runs = Runs(fitted.px, scale, &tagged);
    RenderedText picture = shaper->Render(runs, Paragraph(fitted.key.wrapPx, scale));
    ++cache_.renderCount;
    // Dropping another renderer's handle here makes the code below create a texture instead of
    // updating one this renderer does not own.
    if (cache_.textureOwner != renderer) ReleaseTexture();
    // An empty picture still counts as drawn, so blank text is not rendered again on each call.
    if (picture.image.width <= 0 || picture.image.height <= 0) {
      ReleaseTexture();
    } else if (cache_.texture != 0) {
      renderer->UpdateTexture(cache_.texture, picture.image);
    } else {
      cache_.texture = renderer->CreateTexture(picture.image);
      cache_.textureOwner = renderer;
    }
    cache_.imageWidth = picture.image.width;
    cache_.imageHeight = picture.image.height;
    cache_.imageOrigin = picture.origin;
    cache_.metrics = std::move(picture.metrics);
    cache_.scale = scale;
    cache_.tagged = tagged;
    cache_.drawnKey = fitted.key;
    cache_.drawn = true;
  }
  if (cache_.texture == 0) return;

  // Place the text box in the rectangle, then the picture around the box.
  const Rect r = rt->rect();
  // This is the picture's own scale, not the screen's; while the two differ, the transform does
  // the stretching.
  const float s = cache_.scale;
  const float boxW = cache_.metrics.width / s, boxH = cache_.metrics.height / s;
  const int column = Column(), row = static_cast<int>(alignment) / 3;
  float left = column == 0 ? r.xMin() : column == 1 ? r.center().x - boxW * 0.5f : r.xMax() - boxW;
  float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + boxH * 0.5f : r.yMin() + boxH;
  // The picture can reach beyond the text box: an origin of (4, 2) at scale 2 starts it 2 units
  // left of the box and 1 above.
  left -= cache_.imageOrigin.x / s;
  top += cache_.imageOrigin.y / s;
  float w = cache_.imageWidth / s, h = cache_.imageHeight / s;
  // At a steady scale the picture's pixels land on screen pixels, so glyphs stay sharp.
  if (!moving && m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
    // With m.a 2 and m.tx 0, a left of 10.3 lands on pixel 20.6; rounding to 21 moves it to 10.5.
    // Rotated or flipped labels skip this.
    float px = m.a * left + m.tx, py = m.d * top + m.ty;
    left += (std::round(px) - px) / m.a;
    top += (std::round(py) - py) / m.d;
  }
  // A tagged picture already holds its colours, so only the alpha is applied; a white one takes
  // the whole label colour.
  Color tint = cache_.tagged ? Color(1, 1, 1, color().a) : color();
  mesh.AddQuad(cache_.texture, Rect(left, top - h, w, h), Rect(0, 0, 1, 1), tint,
               Rect(0, 0, static_cast<float>(cache_.imageWidth), static_cast<float>(cache_.imageHeight)));
}

}  // namespace engine
