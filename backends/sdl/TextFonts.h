#pragma once
// Fonts for the text shaper: finds font files by name (a content folder first, then the system's
// font folders), picks a face for each character by its script, with fallback to any face that
// has the glyph, and keeps opened SDL_ttf fonts per face and pixel size.
//
// Families (Debian's Noto fonts): Latin, Greek, Cyrillic and everything common -> NotoSans;
// Arabic -> NotoSansArabic, then NotoNaskhArabic; Hebrew -> NotoSansHebrew; Thai -> NotoSansThai;
// Han, kana, Hangul, Bopomofo -> NotoSansCJK (the regional face of the collection); another
// script X -> NotoSansX when present. Bold and italic use the family's own files when it has
// them, and SDL_ttf's synthetic styles when not.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL2/SDL_ttf.h>
#include <unicode/uscript.h>

namespace engine::sdl {

/// Which regional glyph forms the Han characters take.
enum class CjkRegion { Japanese = 0, Korean = 1, SimplifiedChinese = 2, TraditionalChinese = 3, HongKong = 4 };

struct FontFace {
  std::string path;
  long index = 0;  // face within a collection
  bool syntheticBold = false;
  bool syntheticItalic = false;
};

class FontLibrary {
 public:
  /// `dirs` are searched first, in order; `systemFonts` adds the system's font folders.
  FontLibrary(std::vector<std::string> dirs, bool systemFonts);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// False when no font file at all was found (nothing can be drawn).
  bool ok() const { return primary_ >= 0; }
  /// The face for a character of `script` (already resolved from its neighbours for common
  /// characters) in the given style: the script's family when it has the glyph, else the first
  /// face in the fallback order that has it; -1 only when no font is available. `*missing` is set
  /// when no face has the glyph (the script's face is returned, and it draws a box).
  int FaceFor(UScriptCode script, char32_t cp, bool bold, bool italic, CjkRegion region, bool* missing);
  /// The regular face of the main family (line metrics are taken from it).
  int primaryFace() const { return primary_; }
  const FontFace& face(int id) const { return faces_[static_cast<size_t>(id)]; }
  /// An opened font of the face at `pixelSize`; null if it cannot be opened (logged once).
  TTF_Font* Get(int faceId, int pixelSize);
  bool Provides(int faceId, char32_t cp);
  /// Closes the opened fonts once many sizes have piled up; fonts from Get are valid until then
  /// (call it between layouts only).
  void Trim();

  /// Where a font file of this name is, or empty.
  std::string Locate(const std::string& fileName);

 private:
  struct Family {
    int regular = -1, bold = -1, italic = -1, boldItalic = -1;
    bool found = false;
  };
  const Family& FamilyNamed(const std::string& stem, long index = 0, const std::string& ext = "");
  const Family* FamilyForScript(UScriptCode script, CjkRegion region);
  int Styled(const Family& f, bool bold, bool italic);
  int AddFace(const std::string& path, long index, bool synthBold, bool synthItalic);
  void BuildIndex();
  void Warn(const std::string& text);

  std::vector<std::string> dirs_;
  bool systemFonts_;
  bool indexed_ = false;
  std::map<std::string, std::string> index_;  // file name -> path, first found wins
  std::map<std::string, Family> families_;    // stem#index -> faces
  std::vector<FontFace> faces_;
  std::map<std::tuple<std::string, long, bool, bool>, int> faceIds_;
  std::map<std::pair<int, int>, TTF_Font*> open_;
  std::unordered_map<uint64_t, bool> provides_;
  std::set<std::string> warned_;
  int primary_ = -1;
  bool ttfInit_ = false;
};

}  // namespace engine::sdl
