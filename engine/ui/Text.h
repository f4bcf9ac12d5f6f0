#pragma once
// The text label of the interface: a rich-text string (see RichText.h for the tags) laid out in
// its rectangle by the platform's text shaper.
//
// The text is rasterised at the size it shows on the screen and kept as a texture; it is drawn
// again only when something that changes its pixels changes: the text, the font settings, the
// rectangle's width (when wrapping) or size (when auto-sizing), the on-screen scale, or the colour
// when the text has <color> tags. A plain colour change, alpha included, only changes the tint
// of the same texture, so fading a label costs nothing. While the on-screen scale keeps changing
// (a label popping in), the texture of the last steady scale is stretched, and the label is drawn
// afresh once the scale holds still for a frame.
//
// Sizes (fontSize, lineSpacing, the preferred sizes) are in the label's own units, like its
// rectangle.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/TextShaper.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RichText.h"

#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic, public ILayoutElement {
  ENGINE_COMPONENT(Text)
 public:
  Text() = default;
  /// Copies the settings; the copy draws its own texture.
  Text(const Text& other) = default;
  ~Text() override;

  const std::string& text() const { return text_; }
  void SetText(std::string_view value) { text_ = value; }

  float fontSize = 36.0f;
  bool bold = false;
  bool italic = false;
  /// Where the text sits in the rectangle. For text that starts in a right-to-left script, left
  /// and right change places (they mean the start and the end of a line).
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Wrap lines at the rectangle's width; off: lines end only at line breaks.
  bool wordWrapping = true;
  /// Pick the largest size between fontSizeMin and fontSizeMax at which the text fits the
  /// rectangle (words unsplit where possible); fontSize is then ignored.
  bool autoSize = false;
  float fontSizeMin = 10.0f;
  float fontSizeMax = 72.0f;
  /// Extra space between lines.
  float lineSpacing = 0;
  /// Read tags; off: the text shows exactly as written.
  bool richText = true;
  /// BCP 47 language of the text (Han glyph forms, line-break rules); empty: defaultLanguage.
  std::string language;
  /// The language of labels that name none (the game sets it with the player's language).
  static std::string defaultLanguage;
  /// Phrases no label breaks a line inside (the game sets the characters' names); labels lay
  /// themselves out again after a change.
  static void SetKeepWhole(std::vector<std::string> phrases);
  static const std::vector<std::string>& keepWhole() { return keepWhole_; }
  /// The places lines may end changed (the text shaper gained a word dictionary): every label
  /// lays itself out again.
  static void LineBreaksChanged() { ++breaksGeneration_; }

  /// The size the text is drawn at: fontSize, or the chosen size when auto-sizing.
  float renderedFontSize() const;
  /// Size of the text as laid out in the current rectangle, in units.
  Vector2 renderedSize() const;
  /// Width and height the text needs when wrapped at `width` (0: no wrapping), at fontSize (at
  /// fontSizeMax when auto-sizing).
  Vector2 GetPreferredValues(float width) const;
  /// Number of lines in the current rectangle.
  int lineCount() const;

  // ILayoutElement: the preferred width is the text's width without wrapping; the preferred
  // height is its height wrapped at the current width (when wrapping).
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }

  void PopulateMesh(UiMesh& mesh) override;

  /// How many times this label drew its texture (tests check the caching).
  int renderCount() const { return cache_.renderCount; }

 protected:
  void OnDestroy() override;

 private:
  struct Key {
    std::string text;
    float size = 0, sizeMin = 0, sizeMax = 0, lineSpacing = 0;
    float scale = 0, wrapPx = 0, fitWidthPx = 0, fitHeightPx = 0;
    bool bold = false, italic = false, richText = true, autoSize = false, forLayout = false;
    int align = 0;
    std::string language;
    int breaksGeneration = 0;
    Color tagTint;  // the label colour, only when tags may colour parts of the text
    bool operator==(const Key&) const = default;
  };
  struct Measured {
    Key key;
    bool valid = false;
    float px = 0;  // the base pixel size used
    TextMetrics metrics;
  };
  // Everything derived from the settings; a copy of the label starts without any of it.
  struct Cache {
    Measured unwrapped, wrapped, fitted;
    Key drawnKey;
    bool drawn = false;
    TextureId texture = 0;
    IRenderer* textureOwner = nullptr;
    int imageWidth = 0, imageHeight = 0;
    Vector2 imageOrigin;
    TextMetrics metrics;
    float scale = 0;
    bool tagged = false;
    float lastSeenScale = 0;
    int renderCount = 0;
  };

  ITextShaper* Shaper() const;
  float MeasureScale() const;
  // The alignment's column (0 left, 1 centre, 2 right), turned for a right-to-left paragraph.
  int Column() const;
  // The runs with the base text at `px` (sizes of <size> tags in units, times `scale`).
  std::vector<TextRun> Runs(float px, float scale, bool* tagged) const;
  ParagraphStyle Paragraph(float wrapPx, float scale) const;
  Key MakeKey(float scale, float wrapPx, float fitWidthPx, float fitHeightPx, bool forLayout) const;
  // Lays the text out for `key` (auto-size picks the largest pixel size that fits) into `m`.
  const Measured& MeasureInto(Measured& m, const Key& key) const;
  // The layout in the current rectangle at `scale`.
  const Measured& Fitted(float scale) const;
  void ReleaseTexture();

  std::string text_;
  mutable NotCopied<Cache> cache_;
  static std::vector<std::string> keepWhole_;
  static int breaksGeneration_;
};

}  // namespace engine
