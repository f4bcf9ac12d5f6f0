/*
 * Maps a character to a font face, and a face at a pixel size to an opened SDL_ttf font. FaceFor
 * asks for the script's family, has Styled choose a file or synthetic variant, and accepts it only
 * if Provides finds the glyph; otherwise it walks the fallback stems. Files are sought by exact
 * name through Locate, which scans folders only when the direct paths fail. Lookups, including
 * failed ones, are remembered in maps, and faces are known by ids that stay valid for the
 * library's life. Fonts handed out by Get are shorter lived: Trim or the destructor closes them.
 */
#include "backends/sdl/TextFonts.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine::sdl {
namespace fs = std::filesystem;
namespace {

// Where Debian puts the Noto fonts; checked by path before any folder is scanned.
const char* const kNotoDirs[] = {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"};

// Order counts, because the index keeps the first path seen for a file name. With HOME unset or
// empty no home folders are added; an empty one would give "/.fonts" at the root of the disk.
std::vector<std::string> SystemRoots() {
  std::vector<std::string> roots{"/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* home = std::getenv("HOME"); home && *home) {
    roots.push_back(std::string(home) + "/.local/share/fonts");
    roots.push_back(std::string(home) + "/.fonts");
  }
  return roots;
}

// Only the extension is compared without case, so "A.TTF" is accepted, but the index later keeps
// the name as spelled. The cast to unsigned char is needed because tolower is undefined for
// negative values.
bool IsFontFile(const fs::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// Families tried, in order, for a character that its script's family does not have.
const char* const kFallbackStems[] = {"NotoSans",           "NotoSansSymbols", "NotoSansSymbols2", "NotoSansMath",
                                      "NotoSansCJK",        "NotoSansArabic",  "NotoSansHebrew",   "NotoSansThai",
                                      "NotoSansDevanagari", "DejaVuSans"};

std::string ScriptStem(UScriptCode script) {
  switch (script) {
    case USCRIPT_COMMON:
    case USCRIPT_INHERITED:
    case USCRIPT_UNKNOWN:
    case USCRIPT_LATIN:
    case USCRIPT_GREEK:
    case USCRIPT_CYRILLIC: return "NotoSans";
    case USCRIPT_ARABIC: return "NotoSansArabic";
    case USCRIPT_HEBREW: return "NotoSansHebrew";
    case USCRIPT_THAI: return "NotoSansThai";
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
    case USCRIPT_HANGUL:
    case USCRIPT_BOPOMOFO: return "NotoSansCJK";
    default: {
      // ICU's long names separate words with underscores, which the font files lack: Old_Italic
      // becomes NotoSansOldItalic.
      const char* name = uscript_getName(script);
      if (!name) return "NotoSans";
      std::string stem = "NotoSans";
      for (const char* p = name; *p; ++p)
        if (*p != '_') stem += *p;
      return stem;
    }
  }
}

}  // namespace

FontLibrary::FontLibrary(std::vector<std::string> dirs, bool systemFonts)
    : dirs_(std::move(dirs)), systemFonts_(systemFonts) {
  // After a failed start primary_ stays -1, so ok() is false and FaceFor gives -1, and ttfInit_
  // stays false, so the destructor skips TTF_Quit.
  if (TTF_Init() < 0) {
    Log::Error(std::string("Text: SDL_ttf could not start: ") + TTF_GetError());
    return;
  }
  ttfInit_ = true;
  const Family& sans = FamilyNamed("NotoSans");
  if (sans.found) {
    primary_ = sans.regular;
    return;
  }
  // No main family: any font at all keeps text readable, in one face.
  BuildIndex();
  std::string any;
  for (const char* preferred : {"DejaVuSans.ttf", "LiberationSans-Regular.ttf", "FreeSans.ttf"})
    if (auto it = index_.find(preferred); it != index_.end()) {
      any = it->second;
      break;
    }
  // With none of the preferred files present, the first file name in the map's sorted order is
  // taken.
  if (any.empty() && !index_.empty()) any = index_.begin()->second;
  std::string where;
  for (const std::string& d : dirs_) where += d + ", ";
  where += systemFonts_ ? "the system font folders" : "no system font folders";
  if (any.empty()) {
    Log::Error("Text: font file NotoSans-Regular.ttf not found, nor any other font (looked in " + where +
               "); text cannot be drawn");
    return;
  }
  Log::Error("Text: font file NotoSans-Regular.ttf not found (looked in " + where + "); falling back to " + any);
  primary_ = AddFace(any, 0, false, false);
  // The failed lookup above already stored a not-found entry under this key. Overwriting it makes
  // later requests for NotoSans yield the substitute face, and FaceFor's last resort reads the
  // same entry.
  Family& f = families_["NotoSans#0"];
  f.regular = primary_;
  f.found = true;
}

// Fonts have to be closed before TTF_Quit. Null entries stand for fonts that failed to open.
FontLibrary::~FontLibrary() {
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  open_.clear();
  if (ttfInit_) TTF_Quit();
}

void FontLibrary::Warn(const std::string& text) {
  if (warned_.insert(text).second) Log::Warning(text);
}

// Runs once per library, so fonts installed later are not noticed. The error_code overloads turn
// an unreadable folder into an early end of that root's scan instead of an exception; what was
// gathered until then is still indexed.
void FontLibrary::BuildIndex() {
  if (indexed_) return;
  indexed_ = true;
  std::vector<std::string> roots = dirs_;
  if (systemFonts_)
    for (const std::string& r : SystemRoots()) roots.push_back(r);
  for (const std::string& root : roots) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    std::vector<fs::path> found;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) && IsFontFile(it->path())) found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());  // stable choice when a name appears twice
    for (const fs::path& p : found) index_.emplace(p.filename().string(), p.string());
  }
}

// The direct checks look only at the top level of each folder, while the index also covers nested
// ones. The first name that misses therefore pays for the full scan. An empty result means not
// found.
std::string FontLibrary::Locate(const std::string& fileName) {
  std::error_code ec;
  for (const std::string& d : dirs_) {
    fs::path p = fs::path(d) / fileName;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  if (systemFonts_)
    for (const char* d : kNotoDirs) {
      fs::path p = fs::path(d) / fileName;
      if (fs::is_regular_file(p, ec)) return p.string();
    }
  BuildIndex();
  auto it = index_.find(fileName);
  return it == index_.end() ? std::string() : it->second;
}

// An id is the face's position in faces_, from which nothing is removed. The same file, index and
// synthetic flags give the same id again, so opened fonts and glyph answers are shared.
int FontLibrary::AddFace(const std::string& path, long index, bool synthBold, bool synthItalic) {
  auto key = std::make_tuple(path, index, synthBold, synthItalic);
  if (auto it = faceIds_.find(key); it != faceIds_.end()) return it->second;
  int id = static_cast<int>(faces_.size());
  // path may refer into faces_ itself (Styled passes face.path), so it must not be read after this
  // line, which can move the storage.
  faces_.push_back({path, index, synthBold, synthItalic});
  faceIds_.emplace(key, id);
  return id;
}

// The key leaves out ext, so a given stem and index must be requested with the same ext each time.
// Returned references outlast later insertions, as std::map does not move its elements; FaceFor
// relies on that.
const FontLibrary::Family& FontLibrary::FamilyNamed(const std::string& stem, long index, const std::string& ext) {
  std::string key = stem + "#" + std::to_string(index);
  if (auto it = families_.find(key); it != families_.end()) return it->second;
  Family f;
  auto find = [&](std::initializer_list<const char*> suffixes) -> int {
    for (const char* suffix : suffixes)
      for (const char* e : {".ttf", ".otf", ".ttc"}) {
        if (!ext.empty() && ext != e) continue;
        std::string path = Locate(stem + suffix + e);
        if (!path.empty()) return AddFace(path, index, false, false);
      }
    return -1;
  };
  // Suffixes are the outer loop, so "-Regular" with any extension beats the bare stem. Without a
  // regular file the other styles are not sought; a style without a file stays -1.
  f.regular = find({"-Regular", ""});
  if (f.regular >= 0) {
    f.found = true;
    f.bold = find({"-Bold"});
    f.italic = find({"-Italic", "-Oblique"});
    f.boldItalic = find({"-BoldItalic", "-BoldOblique"});
  }
  return families_.emplace(key, f).first->second;
}

const FontLibrary::Family* FontLibrary::FamilyForScript(UScriptCode script, CjkRegion region) {
  std::string stem = ScriptStem(script);
  // The region's number is the face index inside the CJK collection, Korean being face 1, so each
  // region is cached as a family of its own.
  const Family& f = stem == "NotoSansCJK" ? FamilyNamed(stem, static_cast<long>(region), ".ttc") : FamilyNamed(stem);
  if (!f.found) {
    Warn("Text: font file " + stem + (stem == "NotoSansCJK" ? "-Regular.ttc" : "-Regular.ttf") +
         " not found; its characters use other fonts");
    return nullptr;
  }
  return &f;
}

// Needs a found family, since synth indexes faces_ with the regular id. For bold italic, a real
// italic file with synthetic bold is preferred over a real bold file with synthetic slant.
int FontLibrary::Styled(const Family& f, bool bold, bool italic) {
  auto synth = [&](int base, bool b, bool i) {
    const FontFace& face = faces_[static_cast<size_t>(base)];
    return AddFace(face.path, face.index, face.syntheticBold || b, face.syntheticItalic || i);
  };
  if (!bold && !italic) return f.regular;
  if (bold && !italic) return f.bold >= 0 ? f.bold : synth(f.regular, true, false);
  if (italic && !bold) return f.italic >= 0 ? f.italic : synth(f.regular, false, true);
  if (f.boldItalic >= 0) return f.boldItalic;
  if (f.italic >= 0) return synth(f.italic, true, false);
  if (f.bold >= 0) return synth(f.bold, false, true);
  return synth(f.regular, true, true);
}

int FontLibrary::FaceFor(UScriptCode script, char32_t cp, bool bold, bool italic, CjkRegion region, bool* missing) {
  if (missing) *missing = false;
  if (primary_ < 0) return -1;
  const Family* own = FamilyForScript(script, region);
  if (own) {
    int id = Styled(*own, bold, italic);
    if (Provides(id, cp)) return id;
  }
  for (const char* stem : kFallbackStems) {
    const Family& f = std::string(stem) == "NotoSansCJK" ? FamilyNamed(stem, static_cast<long>(region), ".ttc")
                                                         : FamilyNamed(stem);
    // Comparing addresses skips the script's own family, which has already failed for this
    // character.
    if (!f.found || &f == own) continue;
    int id = Styled(f, bold, italic);
    if (Provides(id, cp)) return id;
  }
  if (missing) *missing = true;
  return own ? Styled(*own, bold, italic) : Styled(families_.at("NotoSans#0"), bold, italic);
}

TTF_Font* FontLibrary::Get(int faceId, int pixelSize) {
  if (faceId < 0 || faceId >= static_cast<int>(faces_.size())) return nullptr;
  // Clamping comes before the key is made, so sizes 3000 and 2048 share one font.
  pixelSize = std::clamp(pixelSize, 1, 2048);
  auto key = std::make_pair(faceId, pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  const FontFace& f = faces_[static_cast<size_t>(faceId)];
  TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), pixelSize, f.index);
  if (!font) {
    Warn("Text: cannot open font " + f.path + ": " + TTF_GetError());
  } else {
    int style = (f.syntheticBold ? TTF_STYLE_BOLD : 0) | (f.syntheticItalic ? TTF_STYLE_ITALIC : 0);
    TTF_SetFontStyle(font, style);
  }
  // A null is stored too, so a font that cannot be opened is not tried again until Trim empties
  // the map.
  open_.emplace(key, font);
  return font;
}

// Up to 96 entries are kept; above that all go at once. Glyph answers in provides_ stay, since
// they hold no font pointers.
void FontLibrary::Trim() {
  if (open_.size() <= 96) return;
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  open_.clear();
}

bool FontLibrary::Provides(int faceId, char32_t cp) {
  // Face id in the high half, code point in the low half: face 2 with U+0041 gives
  // 0x0000000200000041. Any one size will do for the probe, as a font's character set does not
  // vary with size.
  uint64_t key = (static_cast<uint64_t>(faceId) << 32) | cp;
  if (auto it = provides_.find(key); it != provides_.end()) return it->second;
  TTF_Font* font = Get(faceId, 32);
  bool has = font && TTF_GlyphIsProvided32(font, cp) != 0;
  provides_.emplace(key, has);
  return has;
}

}  // namespace engine::sdl
