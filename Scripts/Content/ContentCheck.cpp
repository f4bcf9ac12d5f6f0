/*
 * Checks a content folder and gathers what is wrong as lines of text. CheckContentFolder loads the
 * content, then passes it through the rules for ids and objectives, the sound names, the files
 * themselves and the shipped pages, each adding to one problems list. The file check decodes
 * pictures and sounds on several threads, then judges the placements level by level on the calling
 * thread, from the sizes, pixels and traced outlines it kept. Placements already marked with a
 * problem, or whose picture did not decode, drop out of the checks that need a shape.
 */
#include "Scripts/Content/ContentCheck.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "Scripts/AudioConfigLoader.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/LevelId.h"
#include "Scripts/Menues/MainScreen.h"
#include "engine/core/Files.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationTable.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/SpriteOutline.h"
#include "engine/platform/ContentPages.h"
#include "engine/render/PictureFile.h"
#include "engine/render/Sprites.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// Runs job(0) .. job(n - 1) on up to `threads` threads.
void RunAll(int threads, size_t n, const std::function<void(size_t)>& job) {
  // The counter hands each index to exactly one worker, so jobs need no lock as long as job(i)
  // writes only to its own slot. The order in which jobs finish is open.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i; (i = next++) < n;) job(i);
  };
  // hardware_concurrency may return 0 when the number is unknown, hence the floor of 1.
  size_t cores = std::max(1u, std::thread::hardware_concurrency());
  size_t count = std::min({static_cast<size_t>(std::max(1, threads)), cores, n});
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: with 8 threads asked for, 4 cores and 3
  // jobs, count is 3 and two threads are started. With no jobs, count is 0 and work() returns at
  // once.
  for (size_t t = 1; t < count; ++t) pool.emplace_back(work);
  work();
  // The workers hold next and job by reference, so they must end before this function returns.
  for (std::thread& t : pool) t.join();
}

/// What the game's own readers report of a table, as problems.
void Reported(const LogCapture& log, std::vector<std::string>& problems) {
  for (const LogLine& line : log.lines())
    if (line.level != LogLevel::Info) problems.push_back(line.text);
}

// One picture file to decode, shared by all the places that name it. A width of 0 after the run
// means that the picture is missing or was refused; pixels is filled only for a decoded picture
// with keepPixels set.
struct PictureJob {
  std::string rel;    // as the content names it
  std::string where;  // the file and field that name it
  bool reportMissing = false;
  bool keepPixels = false;
  std::optional<Bitmap> pixels;
  int width = 0, height = 0;
  std::string error;
};

/// A placed object's touch outline in the world, as its polygon collider builds it.
WorldShape2D PlacedOutline(const SpriteOutline& outline, const SceneLevelInfo::SceneItemInfo& p) {
  Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
  WorldShape2D shape;
  for (const auto& path : outline.paths) {
    auto& w = shape.paths.emplace_back();
    for (Vector2 v : path) {
      // The flips mirror about the pivot in the object's own axes, so they come before the matrix;
      // after it, a rotated object would be mirrored about the wrong axis.
      v = {p.flipX ? -v.x : v.x, p.flipY ? -v.y : v.y};
      w.push_back(m.MultiplyPoint3x4({v.x, v.y, 0}).xy());
    }
  }
  // Needs the finished paths; the button corner check reads these bounds.
  shape.ComputeBounds();
  return shape;
}

/// The world box of a placed object's picture.
Rect PlacedBox(int width, int height, const SceneLevelInfo::SceneItemInfo& p) {
  // A 200 x 100 picture at scale 1, unrotated, gives a box of 2 by 1 units around the position.
  // Flips are left out because the corners lie evenly about the pivot, so the box comes out the
  // same.
  Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
  float hw = width / 200.0f, hh = height / 200.0f;  // 100 pixels a unit, the pivot in the middle
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (Vector2 c : {Vector2(-hw, -hh), Vector2(hw, -hh), Vector2(hw, hh), Vector2(-hw, hh)}) {
    Vector2 w = m.MultiplyPoint3x4({c.x, c.y, 0}).xy();
    x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

/// A picture's pixels as the check reads them: opaque where alpha is at least half.
struct Opaque {
  const Bitmap* pixels = nullptr;
  // Points outside the picture count as transparent, so callers need no range test. Alpha is the
  // last of a pixel's four bytes.
  bool At(int x, int y) const {
    if (!pixels || x < 0 || y < 0 || x >= pixels->width || y >= pixels->height) return false;
    return pixels
               ->rgba[(static_cast<size_t>(y) * static_cast<size_t>(pixels->width) + static_cast<size_t>(x)) * 4 + 3] >=
           128;
  }
};

/// A foreground piece as the game draws it: its picture, the middle at its position, unrotated.
struct FrontPiece {
  Opaque picture;
  Vector2 position, scale;
  bool flipX = false;
  /// Whether the piece's picture is opaque at world point `w`.
  bool Covers(Vector2 w) const {
    const Bitmap& b = *picture.pixels;
    // Undoes the placement to get from the world to a pixel. For a 100 x 100 picture at the origin
    // with scale 1, the point (0.25, 0.25) gives u = v = 25 and reads column 75, row 25, as rows
    // count downwards. The scale must not be 0; MeasureFrontCover leaves such pieces out.
    float u = (w.x - position.x) / scale.x * 100, v = (w.y - position.y) / scale.y * 100;
    if (flipX) u = -u;
    // Rounds down instead of just casting: -0.5 must become column -1, outside the picture, where
    // a cast would give column 0.
    return picture.At(static_cast<int>(std::floor(u + b.width / 2.0f)),
                      static_cast<int>(std::floor(b.height / 2.0f - v)));
  }
};

std::string Place(size_t i, const std::string& templateName) { return Format("levels[{0}] ('{1}')", i, templateName); }

// The parameter is an unsigned char because tolower does not accept the negative values that a
// plain char can hold for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

// Carries the sprite's opaque pixels into the world and asks whether some foreground piece is
// opaque there; a pixel behind several pieces counts once. Pieces without pixels or with a zero
// scale are dropped, and if none remain the cover is returned as it was constructed.
FrontCover MeasureFrontCover(const Bitmap& sprite, const SceneLevelInfo::SceneItemInfo& p,
                             const std::vector<FrontPieceRef>& front) {
  std::vector<FrontPiece> pieces;
  for (const FrontPieceRef& f : front)
    if (f.pixels && f.pixels->width > 0 && f.scale.x != 0 && f.scale.y != 0)
      pieces.push_back({Opaque{f.pixels}, f.position, f.scale, f.flipX});
  FrontCover cover;
  if (pieces.empty()) return cover;
  Matrix4x4 m = Matrix4x4::TRS(p.position, p.rotation, p.scale);
  auto world = [&](float px, float py) {  // a pixel of the sprite, as the game places it
    // Rows count down while world y counts up, hence the reversed y: in a 200 x 100 sprite the
    // point (150, 25) becomes (0.5, 0.25) before flips and matrix.
    float x = (px - sprite.width / 2.0f) / 100, y = (sprite.height / 2.0f - py) / 100;
    if (p.flipX) x = -x;
    if (p.flipY) y = -y;
    return m.MultiplyPoint3x4({x, y, 0}).xy();
  };
  auto hidden = [&](Vector2 w) {
    return std::any_of(pieces.begin(), pieces.end(), [&](const FrontPiece& f) { return f.Covers(w); });
  };
  // Every other pixel each way: a quarter of the work, the same share to a point or two.
  const Opaque own{&sprite};
  int opaque = 0, covered = 0;
  for (int y = 0; y < sprite.height; y += 2)
    for (int x = 0; x < sprite.width; x += 2)
      if (own.At(x, y)) {
        ++opaque;
        // Adding 0.5 samples the middle of the pixel; a hidden one adds 1, a visible one 0.
        covered += hidden(world(x + 0.5f, y + 0.5f));
      }
  // 3 hidden of 12 opaque samples give 0.25. A sprite with no opaque sample gets 0 instead of a
  // division by zero.
  cover.share = opaque ? static_cast<float>(covered) / static_cast<float>(opaque) : 0.0f;
  // The middle: a small disc around the pivot, where the autoplay, the hint and most children tap.
  const float r = kFrontMiddle * static_cast<float>(std::max(sprite.width, sprite.height));
  // Eight points on a circle, 45 degrees apart, then the centre at k = 8; the first hidden one
  // ends the loop. The sprite's own alpha is not asked, so a piece in front of a transparent
  // middle counts too.
  for (int k = 0; k <= 8 && !cover.middleHidden; ++k) {
    float a = static_cast<float>(k) * 0.785398f;
    float d = k == 8 ? 0.0f : r;
    cover.middleHidden = hidden(world(sprite.width / 2.0f + d * std::cos(a), sprite.height / 2.0f + d * std::sin(a)));
  }
  return cover;
}

// Applies the rules that need only the loaded definitions, no decoded files. Segments and ids are
// gathered while the stages are walked; the comparison across stages comes last because it needs
// the full lists.
void CheckLevelRules(const GameContent& content, std::vector<std::string>& problems) {
  const std::string& folder = content.folder();
  const auto& templates = content.defs().templates;
  const std::string index = folder + "/content.json";
  // Shared by all characters and the tutorial level, so that an id used by two characters is
  // noticed too.
  std::set<std::string> seenIds;
  std::map<std::string, std::string> stageOwner;            // stage segment -> main id
  std::vector<std::pair<std::string, std::string>> allIds;  // (id, its stage segment)
  for (const CharacterInfo* c : content.characters())
    for (size_t si = 0; si < c->levelGroup.size(); ++si) {
      const auto& stage = c->levelGroup[si];
      std::string where = index + ": " + ToString(c->CharacterName) + " levelGroup[" + std::to_string(si) + "]";
      if (stage.levels.empty()) {
        problems.push_back(where + ": a stage needs at least one level");
        continue;
      }
      std::string stageSeg;
      std::set<std::string> modes;
      for (const SceneLevelInfo* l : stage.levels) {
        auto seg = LevelId::Split(l->id);
        // Exactly three segments are required before the id is read, which also makes seg[2] valid
        // below. A level whose id fails is reported and skips the other rules of this loop,
        // objectives included.
        auto parts = seg.size() == 3 ? LevelId::Read(l->id) : std::nullopt;
        if (!parts) {
          problems.push_back(where + ": level id '" + l->id + "' is not Character_Stage_Mode");
          continue;
        }
        if (!seenIds.insert(l->id).second) problems.push_back(where + ": level id '" + l->id + "' appears twice");
        if (parts->character != c->CharacterName)
          problems.push_back(where + ": level '" + l->id + "' belongs to another character");
        // The first readable id sets the segment that the rest of the stage must share.
        if (stageSeg.empty()) stageSeg = parts->stage;
        else if (parts->stage != stageSeg)
          problems.push_back(where + ": level '" + l->id + "' has another stage segment");
        if (!modes.insert(seg[2]).second) problems.push_back(where + ": mode " + seg[2] + " appears twice");
        // Kept for the comparison at the end: a stage segment 'Sea' would be found inside an id
        // with the segment 'Seaside', so two such stages cannot stand side by side.
        allIds.emplace_back(l->id, parts->stage);
        // Every objective must be findable: some placed object has its Item id.
        std::set<std::string> placedIds;
        for (const auto& p : l->levels)
          if (auto it = templates.find(p.templateName); it != templates.end()) placedIds.insert(it->second.id);
        // Compared by Item id and not by template name: an objective is met when another template
        // with the same id is placed. Names without a template are passed over here.
        for (const std::string& o : l->objectiveNames)
          if (auto it = templates.find(o); it != templates.end() && !placedIds.count(it->second.id))
            problems.push_back(folder + "/levels/" + l->id + ".json: objectives: '" + o +
                               "' is placed nowhere in the level");
        if (l->objectives.empty()) problems.push_back(folder + "/levels/" + l->id + ".json: objectives: none");
      }
      // The segment stays empty when none of the stage's ids could be read; there is then nothing
      // to compare.
      if (!stageSeg.empty()) stageOwner[stageSeg] = stage.sceneName();
    }
  // The tutorial level belongs to no stage, but the menus may still look its stage up.
  if (const SceneLevelInfo* tutorial = content.tutorialLevel()) {
    auto parts = LevelId::Split(tutorial->id).size() == 3 ? LevelId::Read(tutorial->id) : std::nullopt;
    if (!parts) {
      problems.push_back(index + ": tutorialLevel: level id '" + tutorial->id + "' is not Character_Stage_Mode");
    } else {
      if (!seenIds.insert(tutorial->id).second)
        problems.push_back(index + ": tutorialLevel: level '" + tutorial->id + "' is also in a stage");
      // emplace leaves an existing entry alone, so a stage with the same segment keeps its own
      // main id.
      stageOwner.emplace(parts->stage, tutorial->id);
      allIds.emplace_back(tutorial->id, parts->stage);
    }
  }
  // A stage is recognised by its segment: no segment may occur inside an id of another stage.
  for (const auto& [seg, mainId] : stageOwner)
    for (const auto& [id, otherSeg] : allIds)
      if (otherSeg != seg && id.find(seg) != std::string::npos)
        problems.push_back(index + ": stage segment '" + seg + "' occurs inside level id '" + id +
                           "' of another stage");
}

// Works in phases that must keep this order: list the pictures, decode them, decode the sounds,
// trace the outlines, then check the placements. jobs gets no new elements after the first phase,
// so the indices in jobOf and the pointers taken into its pixels stay valid.
void CheckContentFiles(const GameContent& content, const ContentDecoders& decoders,
                       const std::vector<std::string>& soundFiles, std::vector<std::string>& problems) {
  const ContentDefs& defs = content.defs();
  const std::string& folder = defs.folder;
  const std::string index = folder + "/content.json";
  // Every picture the content names, once each.
  std::vector<PictureJob> jobs;
  std::map<std::string, size_t> jobOf;
  // Asks for one file. The first request fixes reportMissing and the place named in messages; a
  // later one can only turn keepPixels on. An empty name means no picture and is ignored.
  auto want = [&](const std::string& rel, const std::string& where, bool reportMissing, bool keepPixels) {
    if (rel.empty()) return;
    auto [it, added] = jobOf.emplace(rel, jobs.size());
    if (added) jobs.push_back({rel, where, reportMissing, keepPixels});
    else jobs[it->second].keepPixels |= keepPixels;
  };
  // The readers have already named the missing sprites, backgrounds and thumbnails.
  for (const auto& [name, def] : defs.templates)
    want(def.sprite, folder + "/items.json: template '" + name + "'", false, true);
  for (const std::string& id : defs.levelOrder) {
    const LevelDef& r = defs.levels.at(id);
    want(r.bgSprite, r.file + ": bgSprite", false, false);
    want(r.levelThumbnail, r.file + ": levelThumbnail", false, false);
    for (size_t i = 0; i < r.scenery.size(); ++i)
      if (r.scenery[i].problem.empty()) want(r.scenery[i].sprite, Format("{0}: scenery[{1}]", r.file, i), false, false);
    for (size_t i = 0; i < r.foreground.size(); ++i)
      if (r.foreground[i].problem.empty())
        want(r.foreground[i].sprite, Format("{0}: foreground[{1}]", r.file, i), false, true);
  }
  for (const CharacterDef& c : defs.characters) {
    std::string where = index + ": " + ToString(c.name);
    want(c.image, where + " image", true, false);
    want(c.carImage, where + " carImage", true, false);
  }
  want(defs.brand, index + ": brand", true, false);
  want(defs.icon, index + ": icon", true, false);

  // Each run writes only to jobs[i]. The picture decoder is called from several threads at once
  // and must allow that. Problems are collected afterwards in job order, so the list does not
  // depend on timing.
  RunAll(decoders.threads, jobs.size(), [&](size_t i) {
    PictureJob& job = jobs[i];
    std::string path = folder + "/" + job.rel;
    // With an error code, exists does not throw on a file system error; an exception leaving a
    // pool thread would end the program.
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      if (job.reportMissing) job.error = "no file " + job.rel;
      return;
    }
    std::string why;
    // Asked before decoding, so a refused file does not reach the decoder.
    if (!pictures::MayDecode(path, &why) || !decoders.picture) {
      job.error = job.rel + ": " + (decoders.picture ? why : "no picture decoder");
      return;
    }
    std::optional<Bitmap> img = decoders.picture(path, &why);
    if (!img || img->width <= 0 || img->height <= 0) {
      job.error = job.rel + " does not decode: " + (why.empty() ? "an empty picture" : why);
      return;
    }
    // Tests the size that came out of the decoder. A refused picture keeps its width of 0 and
    // counts as not decoded in the checks below.
    if (!pictures::WithinLimits(img->width, img->height, &why)) {
      job.error = job.rel + ": " + why;
      return;
    }
    job.width = img->width;
    job.height = img->height;
    // Only templates and foreground pieces ask for pixels; other bitmaps are freed as the job
    // ends, so that not every picture is held in memory together. The sizes are copied first and
    // outlive them.
    if (job.keepPixels) job.pixels = std::move(img);
  });
  for (const PictureJob& job : jobs)
    if (!job.error.empty()) problems.push_back(job.where + ": " + job.error);

  // Every sound, once each.
  std::vector<std::string> soundErrors(soundFiles.size());
  // Workers write to different elements of soundErrors, which needs no lock. An empty string means
  // that the sound decoded, so a failure without a reason gets a fixed text.
  RunAll(decoders.threads, soundFiles.size(), [&](size_t i) {
    std::string why;
    if (!decoders.sound) soundErrors[i] = "no sound decoder";
    else if (!decoders.sound(soundFiles[i], &why)) soundErrors[i] = why.empty() ? "it cannot be decoded" : why;
  });
  for (size_t i = 0; i < soundFiles.size(); ++i)
    if (!soundErrors[i].empty()) problems.push_back(soundFiles[i] + ": the sound does not decode: " + soundErrors[i]);

  // The touch outline of each template, traced from its picture as the game traces it.
  struct Shape {
    int width = 0, height = 0;
    std::shared_ptr<const SpriteOutline> outline;
  };
  std::map<std::string, Shape> shapes;
  for (const auto& [name, def] : defs.templates) {
    auto it = jobOf.find(def.sprite);
    // A template without kept pixels gets no entry in shapes, and shapeOf then returns null for
    // its placements.
    if (it == jobOf.end() || !jobs[it->second].pixels) continue;
    const PictureJob& job = jobs[it->second];
    SpritePtr sprite = Sprites::FromBitmap(*job.pixels, name);
    shapes[name] = {job.width, job.height, Outlines::ForSprite(sprite)};
  }

  for (const std::string& id : defs.levelOrder) {
    const LevelDef& r = defs.levels.at(id);
    // Each id in levelOrder must have both a definition and a built level, as both are used
    // directly.
    const SceneLevelInfo& L = *content.FindLevel(id);
    // The background as the game shows it: the picture, or the plain one of the authored size.
    float bgW = L.bgSize.x, bgH = L.bgSize.y;
    // A decoded picture decides the size; bgSize is compared with it only when set, and used alone
    // when there is no picture. If neither gives a width, the checks against the background's
    // edges and corners are skipped.
    if (auto it = jobOf.find(r.bgSprite); it != jobOf.end() && jobs[it->second].width > 0) {
      const PictureJob& bg = jobs[it->second];
      if (bgW > 0 && (bgW != bg.width || bgH != bg.height))
        problems.push_back(
            Format("{0}: bgSize: is {1}x{2} but {3} is {4}x{5}", r.file, bgW, bgH, r.bgSprite, bg.width, bg.height));
      bgW = static_cast<float>(bg.width), bgH = static_cast<float>(bg.height);
    }
    // Half the size in world units, at 100 pixels a unit: 1920 pixels at scale 1 give 9.6. A
    // negative scale mirrors the picture without shrinking it, hence fabs.
    const float halfW = bgW / 200 * std::fabs(L.bgScale.x), halfH = bgH / 200 * std::fabs(L.bgScale.y);
    std::multiset<std::string> wanted;
    for (const std::string& o : L.objectiveNames)
      if (auto it = defs.templates.find(o); it != defs.templates.end()) wanted.insert(it->second.id);
    auto shapeOf = [&](const SceneLevelInfo::SceneItemInfo& p) -> const Shape* {
      if (!p.problem.empty()) return nullptr;
      auto it = shapes.find(p.templateName);
      return it == shapes.end() ? nullptr : &it->second;
    };
    // Goes by Item id, so each placed object with the id of an objective counts, whichever
    // template it uses.
    auto isWanted = [&](const SceneLevelInfo::SceneItemInfo& p) {
      auto it = defs.templates.find(p.templateName);
      return it != defs.templates.end() && wanted.count(it->second.id) > 0;
    };
    // A piece of scenery is tapped by its middle: it must stand on the picture (its edges may
    // run off it, as a painted tree's would).
    for (size_t i = 0; i < r.scenery.size(); ++i) {
      const SceneryDef& piece = r.scenery[i];
      if (!piece.problem.empty() || bgW <= 0) continue;
      float dx = std::fabs(piece.position[0] - L.bgPosition.x), dy = std::fabs(piece.position[1] - L.bgPosition.y);
      // Compares the distance from the background's middle with its half size; a piece exactly on
      // the edge is reported.
      if (dx >= halfW || dy >= halfH)
        problems.push_back(Format("{0}: scenery[{1}] ('{2}') stands outside the background", r.file, i, piece.sprite));
    }
    // The foreground may hide part of an object to find, never most of it nor its middle.
    std::vector<FrontPieceRef> front;
    for (size_t i = 0; i < r.foreground.size(); ++i) {
      const ForegroundDef& piece = r.foreground[i];
      auto it = jobOf.find(piece.sprite);
      // Pieces already marked with a problem or without a decoded picture hide nothing here.
      if (!piece.problem.empty() || it == jobOf.end() || !jobs[it->second].pixels) continue;
      front.push_back({&*jobs[it->second].pixels,
                       {piece.position[0], piece.position[1]},
                       {piece.scale[0], piece.scale[1]},
                       piece.flipX});
    }
    for (size_t i = 0; i < L.levels.size() && !front.empty(); ++i) {
      const auto& p = L.levels[i];
      auto def = defs.templates.find(p.templateName);
      if (!shapeOf(p) || !isWanted(p) || def == defs.templates.end()) continue;
      auto it = jobOf.find(def->second.sprite);
      if (it == jobOf.end() || !jobs[it->second].pixels) continue;
      FrontCover cover = MeasureFrontCover(*jobs[it->second].pixels, p, front);
      // The small margin keeps a share that equals the limit from failing through rounding.
      if (cover.share > kMaxFrontCover + 1e-4f)
        problems.push_back(Format("{0}: {1}, an object to find, is {2}% behind the foreground (at most {3}%)", r.file,
                                  Place(i, p.templateName), std::lround(cover.share * 100),
                                  std::lround(kMaxFrontCover * 100)));
      if (cover.middleHidden)
        problems.push_back(Format("{0}: {1}, an object to find, has its middle behind the foreground", r.file,
                                  Place(i, p.templateName)));
    }
    for (size_t i = 0; i < L.levels.size(); ++i) {
      const auto& p = L.levels[i];
      const Shape* s = shapeOf(p);
      if (!s || bgW <= 0) continue;
      Rect box = PlacedBox(s->width, s->height, p);
      const float slack = 1e-3f;
      // The slack is a tenth of a pixel at scale 1, so an object flush with the edge passes
      // despite rounding in the matrix.
      if (box.x < L.bgPosition.x - halfW - slack || box.xMax() > L.bgPosition.x + halfW + slack ||
          box.y < L.bgPosition.y - halfH - slack || box.yMax() > L.bgPosition.y + halfH + slack)
        problems.push_back(Format("{0}: {1} reaches outside the background", r.file, Place(i, p.templateName)));
    }
    // An object to find under a button column would be out of sight and out of reach at the
    // widest view.
    const float unit = 2 * halfH / 1080;
    for (size_t i = 0; i < L.levels.size() && bgW > 0; ++i) {
      const auto& p = L.levels[i];
      const Shape* s = shapeOf(p);
      if (!s || !isWanted(p)) continue;
      WorldShape2D outline = PlacedOutline(*s->outline, p);
      // Measured from the background's middle, so that one reach serves both the left and the
      // right side.
      const float x0 = outline.xmin - L.bgPosition.x, x1 = outline.xmax - L.bgPosition.x;
      const float y0 = outline.ymin - L.bgPosition.y, y1 = outline.ymax - L.bgPosition.y;
      for (const ButtonCorner& corner : kButtonCorners) {
        // For a background 1080 pixels high at scale 1, halfH is 5.4 and unit is 0.01, so a corner
        // 100 wide begins 1 world unit in from the side.
        const float reachX = halfW - corner.width * unit, reachY = halfH - corner.height * unit;
        // An object must reach into the corner both vertically and sideways, and either side
        // counts. The outline's bounds are tested, which may reach further than the shape itself.
        if ((corner.top ? y1 > reachY : y0 < -reachY) && (x1 > reachX || x0 < -reachX)) {
          problems.push_back(Format("{0}: {1}, an object to find, lies under the {2} in a corner of the picture",
                                    r.file, Place(i, p.templateName), corner.top ? "hint button" : "zoom buttons"));
          // One report per object is enough, even if it reaches into several corners.
          break;
        }
      }
    }
    // A tap on the middle of an object to find is taken by the topmost object there (a tie of
    // sorting orders may go either way): no other object may hold that point in its outline.
    for (size_t i = 0; i < L.levels.size(); ++i) {
      const auto& target = L.levels[i];
      if (!shapeOf(target) || !isWanted(target)) continue;
      Vector2 middle = target.position.xy();
      for (size_t j = 0; j < L.levels.size(); ++j) {
        const auto& other = L.levels[j];
        const Shape* s = shapeOf(other);
        // These tests come first because building an outline costs more. Another object to find
        // may cover the middle, since a tap there still finds something. For a target at order 5,
        // objects at 5 and above are tested, those at 4 are not.
        if (j == i || !s || isWanted(other) || other.ordenInLayer < target.ordenInLayer) continue;
        if (PlacedOutline(*s->outline, other).Contains(middle))
          problems.push_back(
              Format("{0}: {1}, an object to find, has its middle under {2}, drawn above it: a tap "
                     "there finds nothing",
                     r.file, Place(i, target.templateName), Place(j, other.templateName)));
      }
    }
  }
}

// Each page yields at most one problem: missing, unreadable with the reader's own error, or empty.
void CheckShippedPages(const std::string& dir, std::vector<std::string>& problems) {
  for (const char* page : {MainScreen::kPrivacyPage, MainScreen::kMoreAppsPage}) {
    const std::string file = dir + "/pages/" + ContentPageFile(page);
    files::ReadResult read = files::ReadRegularFile(file);
    if (read.status == files::ReadStatus::Missing)
      problems.push_back(file + ": missing: the main screen opens this page when the content names no web host");
    else if (!read) problems.push_back(file + ": " + read.error);
    else if (read.bytes.empty()) problems.push_back(file + ": the page is empty");
  }
}

// The catalogue must already be in lower case, as only the name looked up is lowered here. An
// empty name means no sound and is not a problem.
void CheckSoundNames(const GameContent& content, const std::set<std::string>& catalogue,
                     std::vector<std::string>& problems) {
  const ContentDefs& defs = content.defs();
  // The catalogue finds a sound whatever the letter case of its name.
  auto known = [&](const std::string& name) { return catalogue.count(Lower(name)) > 0; };
  for (const std::string& name : defs.templateOrder) {
    const ItemTemplateDef& def = defs.templates.at(name);
    if (!def.tapSound.empty() && !known(def.tapSound))
      problems.push_back(Format("{0}/items.json: template '{1}': tapSound: '{2}' is not a sound of sounds.json",
                                defs.folder, name, def.tapSound));
  }
  for (const std::string& id : defs.levelOrder) {
    const LevelDef& r = defs.levels.at(id);
    for (size_t i = 0; i < r.scenery.size(); ++i)
      if (!r.scenery[i].sound.empty() && !known(r.scenery[i].sound))
        problems.push_back(
            Format("{0}: scenery[{1}]: sound: '{2}' is not a sound of sounds.json", r.file, i, r.scenery[i].sound));
  }
}

// Goes on after problems in loading, so that one run reports as much as it can; an empty list
// means that no check found anything.
std::vector<std::string> CheckContentFolder(const std::string& dir, const ContentDecoders& decoders,
                                            size_t* levelCount) {
  std::vector<std::string> problems;
  GameContent content;
  {
    LogCapture quiet;  // the reader logs each problem it also returns
    content.Load(dir, &problems);
  }
  CheckLevelRules(content, problems);
  std::vector<std::string> sounds;
  {
    // Holds what the two readers log until Reported has copied it into problems. The scope ends
    // before the files are decoded, so log lines from decoding are not taken for table problems.
    LogCapture log;
    LocalizationTable table;
    table.LoadFile(dir + "/localization.csv");
    auto catalogue = Varnock::Skelby::AudioConfigLoader::Read(dir + "/sounds.json");
    catalogue.ReadEveryLanguage();
    // clips lets each path into sounds once, so a file shared by several entries is decoded once;
    // names are stored in lower case, as CheckSoundNames expects.
    std::set<std::string> clips, names;
    for (const auto& c : catalogue.audioConfigs) {
      if (c && c->clip && clips.insert(c->clip->path()).second) sounds.push_back(c->clip->path());
      if (c) names.insert(Lower(c->name));
    }
    Reported(log, problems);
    CheckSoundNames(content, names, problems);
  }
  CheckContentFiles(content, decoders, sounds, problems);
  CheckShippedPages(dir, problems);
  // The count is optional: a caller that does not need it passes null.
  if (levelCount) *levelCount = content.LevelIds().size();
  return problems;
}
