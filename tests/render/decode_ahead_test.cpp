// Pictures decoded ahead of their use: each file is decoded once, away from the caller's thread,
// and the load that follows only makes its texture; a picture dropped before it was loaded is not
// used later, and a picture only drawn lets go of its pixels once its texture exists. A large one
// reaches its texture a strip at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/PictureQueue.h"
#include "engine/render/Sprites.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A decoder that counts its calls per file and the threads they ran on, gives each file a size of
// its own ("w x h" from its name's length) and can be held at its start until released.
struct Decoder {
  std::mutex m;
  std::condition_variable cv;
  std::map<std::string, int> calls;
  std::map<std::string, std::thread::id> thread;
  bool held = false;
  int entered = 0;

  void Install(testing_support::TestWorld& w) {
    w.null.renderer.decoder = [this](const std::string& path, std::string* error) -> std::optional<Bitmap> {
      std::unique_lock lock(m);
      ++entered;
      cv.notify_all();
      cv.wait(lock, [&] { return !held; });
      ++calls[path];
      thread[path] = std::this_thread::get_id();
      cv.notify_all();
      if (path.find("bad") != std::string::npos) {
        if (error) *error = "broken on purpose";
        return std::nullopt;
      }
      if (path.find("big") != std::string::npos) return Big();
      Bitmap b;
      b.width = static_cast<int>(path.size());
      b.height = 3;
      b.rgba.assign(static_cast<size_t>(b.width) * 3 * 4, 255);
      return b;
    };
  }
  /// A picture as large as a background, each row of its own shade.
  static Bitmap Big() {
    Bitmap b;
    b.width = 1200;
    b.height = 1000;
    b.rgba.resize(static_cast<size_t>(b.width) * b.height * 4);
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        uint8_t* p = b.Pixel(x, y);
        p[0] = static_cast<uint8_t>(y), p[1] = static_cast<uint8_t>(y >> 8), p[2] = static_cast<uint8_t>(x), p[3] = 255;
      }
    return b;
  }
  int Calls(const std::string& path) {
    std::lock_guard lock(m);
    return calls[path];
  }
  void WaitUntil(const std::function<bool()>& done) {
    std::unique_lock lock(m);
    cv.wait(lock, done);
  }
  void Release() {
    {
      std::lock_guard lock(m);
      held = false;
    }
    cv.notify_all();
  }
};

void WaitForDecodes() {
  while (!Sprites::DecodedAhead()) std::this_thread::yield();
}

/// The rows of the renderer's texture `id` that hold what `image` holds there.
int RowsLike(const testing_support::TestWorld& w, TextureId id, const Bitmap& image) {
  const Bitmap* t = w.null.renderer.texture(id);
  if (!t || t->width != image.width || t->height != image.height || t->rgba.size() != image.rgba.size()) return 0;
  const size_t pitch = static_cast<size_t>(image.width) * 4;
  int rows = 0;
  for (size_t y = 0; y < static_cast<size_t>(image.height); ++y)
    rows += std::equal(t->rgba.begin() + y * pitch, t->rgba.begin() + (y + 1) * pitch, image.rgba.begin() + y * pitch);
  return rows;
}

/// The texture the renderer holds of a picture of `width` pixels across, or 0.
TextureId TextureOfWidth(const testing_support::TestWorld& w, int width) {
  for (TextureId id = 1; id < 64; ++id)
    if (const Bitmap* t = w.null.renderer.texture(id); t && t->width == width) return id;
  return 0;
}

}  // namespace

TEST(DecodeAhead, APictureIsDecodedOnceAwayFromTheCallerAndItsLoadOnlyMakesTheTexture) {
  testing_support::TestWorld w;
  Decoder d;
  d.Install(w);
  Sprites::DecodeAhead("pictures/far.png");
  Sprites::DecodeAhead("pictures/far.png");  // asked twice, decoded once
  EXPECT_EQ(Sprites::decodedAheadCount(), 1u);
  WaitForDecodes();
  EXPECT_NE(d.thread["pictures/far.png"], std::this_thread::get_id());

  SpritePtr s = Sprites::Load("pictures/far.png");
  ASSERT_NE(s, nullptr);
  EXPECT_NE(s->texture, 0u);
  EXPECT_FLOAT_EQ(s->rect.width, 16);
  EXPECT_EQ(d.Calls("pictures/far.png"), 1);
  EXPECT_EQ(Sprites::decodedAheadCount(), 0u);
  // Once loaded, asking ahead again decodes nothing.
  Sprites::DecodeAhead("pictures/far.png");
  WaitForDecodes();
  EXPECT_EQ(Sprites::Load("pictures/far.png"), s);
  EXPECT_EQ(d.Calls("pictures/far.png"), 1);
}

TEST(DecodeAhead, WhatIsDroppedBeforeItsLoadIsDecodedAgainWhenLoaded) {
  testing_support::TestWorld w;
  Decoder d;
  d.Install(w);
  d.held = true;  // the worker is busy with the first picture when the player leaves
  Sprites::DecodeAhead("a.png");
  d.WaitUntil([&] { return d.entered == 1; });
  Sprites::DecodeAhead("queued.png");
  Sprites::DropDecodedAhead();
  EXPECT_EQ(Sprites::decodedAheadCount(), 0u);
  EXPECT_TRUE(Sprites::DecodedAhead());
  d.Release();
  d.WaitUntil([&] { return d.calls["a.png"] == 1; });  // the worker has finished with it

  SpritePtr a = Sprites::Load("a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->rect.width, 5);
  SpritePtr queued = Sprites::Load("queued.png");
  ASSERT_NE(queued, nullptr);
  EXPECT_EQ(d.thread["queued.png"], std::this_thread::get_id()) << "the dropped queue entry never ran";
  EXPECT_EQ(d.Calls("queued.png"), 1);
  // The dropped picture of the worker was not handed to the load: it decoded the file itself.
  EXPECT_EQ(d.Calls("a.png"), 2);
  EXPECT_EQ(d.thread["a.png"], std::this_thread::get_id());
}

TEST(DecodeAhead, AFailedDecodeIsReportedByTheLoadThatWantedIt) {
  testing_support::TestWorld w;
  Decoder d;
  d.Install(w);
  LogCapture log;
  Sprites::DecodeAhead("bad.png");
  WaitForDecodes();
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0) << "nothing is said until the picture is wanted";
  EXPECT_EQ(Sprites::Load("bad.png"), nullptr);
  EXPECT_TRUE(log.Contains("Sprites: cannot load bad.png: broken on purpose", LogLevel::Error));
}

TEST(DecodeAhead, APictureOnlyDrawnKeepsItsTextureAndLetsGoOfItsPixels) {
  testing_support::TestWorld w;
  Decoder d;
  d.Install(w);
  SpriteImport drawnOnly;
  drawnOnly.keepPixels = false;
  for (bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "decoded ahead" : "decoded at once");
    Sprites::ClearCache();
    if (ahead) {
      Sprites::DecodeAhead("bg.png", drawnOnly);
      WaitForDecodes();
    }
    SpritePtr bg = Sprites::Load("bg.png", drawnOnly);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->pixels, nullptr);
    EXPECT_FLOAT_EQ(bg->rect.width, 6);
    const Bitmap* texture = w.null.renderer.texture(bg->texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 6);
    // The same file for tracing keeps its pixels.
    SpritePtr traced = Sprites::Load("bg.png");
    ASSERT_NE(traced, nullptr);
    ASSERT_NE(traced->pixels, nullptr);
    EXPECT_EQ(traced->pixels->width, 6);
  }
}

TEST(DecodeAhead, WithoutThreadsThePicturesAreDecodedOneAtEachAskWhetherTheyAreReady) {
  testing_support::TestWorld w;
  Decoder d;
  d.Install(w);
  PictureQueue::DecodeOnCallersThread(true);
  Sprites::DecodeAhead("here.png");
  Sprites::DecodeAhead("there.png");
  Sprites::DecodeAhead("later.png");
  EXPECT_EQ(d.Calls("here.png") + d.Calls("there.png"), 0) << "nothing is decoded as it is asked for";
  EXPECT_FALSE(Sprites::DecodedAhead());  // one frame, one picture
  EXPECT_EQ(d.Calls("here.png"), 1);
  EXPECT_EQ(d.Calls("there.png"), 0);
  SpritePtr later = Sprites::Load("later.png");  // one still waiting is decoded when wanted
  EXPECT_TRUE(Sprites::DecodedAhead());
  PictureQueue::DecodeOnCallersThread(false);
  EXPECT_EQ(d.thread["here.png"], std::this_thread::get_id());
  EXPECT_EQ(d.thread["there.png"], std::this_thread::get_id());
  ASSERT_NE(later, nullptr);
  ASSERT_NE(Sprites::Load("here.png"), nullptr);
  ASSERT_NE(Sprites::Load("there.png"), nullptr);
  for (const char* file : {"here.png", "there.png", "later.png"}) EXPECT_EQ(d.Calls(file), 1) << file;
}

TEST(DecodeAhead, EachPictureBecomesItsTextureAsSoonAsItIsDecoded) {
  for (bool worker : {false, true}) {
    SCOPED_TRACE(worker ? "on a worker" : "on the caller's thread");
    testing_support::TestWorld w;
    Decoder d;
    d.Install(w);
    PictureQueue::DecodeOnCallersThread(!worker);
    SpriteImport drawnOnly;
    drawnOnly.keepPixels = false;
    Sprites::DecodeAhead("bg.png", drawnOnly);
    Sprites::DecodeAhead("one.png");
    Sprites::DecodeAhead("two.png");
    if (!worker) {
      // One decode an ask: the background's texture exists, and its decoded pixels are gone,
      // before the next picture is decoded.
      EXPECT_FALSE(Sprites::LoadDecodedAhead(1.0));
      EXPECT_EQ(Sprites::decodedAheadCount(), 2u);
      EXPECT_EQ(Sprites::cachedCount(), 1u);
      EXPECT_EQ(d.Calls("one.png"), 0);
    }
    while (!Sprites::LoadDecodedAhead(1.0)) std::this_thread::yield();
    PictureQueue::DecodeOnCallersThread(false);
    EXPECT_EQ(Sprites::decodedAheadCount(), 0u);
    EXPECT_EQ(Sprites::cachedCount(), 3u);
    // The loads that follow find the sprites made, each with the import it was asked with.
    SpritePtr bg = Sprites::Load("bg.png", drawnOnly);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->pixels, nullptr);
    EXPECT_NE(w.null.renderer.texture(bg->texture), nullptr);
    SpritePtr one = Sprites::Load("one.png");
    ASSERT_NE(one, nullptr);
    EXPECT_NE(one->pixels, nullptr);
    EXPECT_EQ(Sprites::cachedCount(), 3u);
    for (const char* file : {"bg.png", "one.png", "two.png"}) EXPECT_EQ(d.Calls(file), 1) << file;
  }
}

namespace {

// A queue over pictures of known sizes ("name:bytes"; "?" for a size no header tells), which
// notes what the queue held as each decode began.
struct Budgeted {
  static constexpr size_t kBudget = 100;
  std::mutex m;
  std::vector<std::string> decoded;     // in the order the worker began them
  std::vector<std::string> overBudget;  // what the worker decoded beside more than the budget
  std::thread::id caller = std::this_thread::get_id();
  std::unique_ptr<PictureQueue> q;

  static size_t Bytes(const std::string& path) { return std::stoul(path.substr(path.find(':') + 1)); }
  Budgeted() {
    q = std::make_unique<PictureQueue>([this](const std::string& path, std::string&) -> std::optional<Bitmap> {
      const size_t held = q->heldBytes(), bytes = Bytes(path);
      {
        std::lock_guard lock(m);
        decoded.push_back(path);
        if (std::this_thread::get_id() != caller && held > 0 && held + bytes > kBudget)
          overBudget.push_back(Format("{0} beside {1} bytes", path, held));
      }
      Bitmap b;
      b.width = static_cast<int>(bytes / 4);
      b.height = 1;
      b.rgba.assign(bytes, 7);
      return b;
    });
    q->Budget(kBudget, [](const std::string& path) { return path.find('?') == std::string::npos ? Bytes(path) : 0; });
  }
  // Takes each picture as soon as it is decoded, one at a time, in the order asked, and lets go
  // of it a moment later.
  std::vector<std::string> TakeAll() {
    std::vector<std::string> taken;
    while (q->size() > 0) {
      std::vector<std::string> ready = q->Decoded();
      if (ready.empty()) {
        std::this_thread::yield();
        continue;
      }
      // As a texture is made of it: its bytes count until it is let go.
      std::string error;
      std::optional<Bitmap> img = q->Take(ready.front(), error, true);
      EXPECT_TRUE(img && img->rgba.size() == Bytes(ready.front())) << ready.front();
      EXPECT_GE(q->heldBytes(), Bytes(ready.front()));
      taken.push_back(ready.front());
      std::this_thread::yield();
      q->LetGo(Bytes(ready.front()));
    }
    return taken;
  }
};

}  // namespace

TEST(DecodeAhead, TheWorkerHoldsNoMoreDecodedThanItsBudgetAndKeepsTheOrderAsked) {
  Budgeted b;
  // A picture larger than the whole budget goes through alone; one of no known size waits until
  // nothing is held.
  const std::vector<std::string> asked = {"a:40", "b:40", "c:40", "d:40", "big:400", "e:40", "?f:40",
                                          "g:60", "h:60", "i:40", "j:40", "k:40",    "l:40"};
  for (const std::string& p : asked) b.q->Ask(p);
  EXPECT_EQ(b.TakeAll(), asked);
  EXPECT_EQ(b.decoded, asked);
  EXPECT_TRUE(b.overBudget.empty()) << b.overBudget.front();
  EXPECT_EQ(b.q->heldBytes(), 0u);
}

TEST(DecodeAhead, ATakeOrADropMakesRoomForTheWorkerAndATakeOfAPictureNotStartedDoesNotWaitForIt) {
  Budgeted b;
  for (const char* p : {"a:50", "b:50", "c:50", "d:50"}) b.q->Ask(p);
  while (b.q->Decoded().size() < 2) std::this_thread::yield();
  // The worker waits for room: "d" is decoded here, at once, rather than after "c".
  std::string error;
  std::optional<Bitmap> d = b.q->Take("d:50", error);
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(b.decoded, (std::vector<std::string>{"a:50", "b:50", "d:50"}));
  EXPECT_EQ(d->rgba.size(), 50u);
  EXPECT_EQ(b.q->heldBytes(), 100u);
  // What the player left is dropped and no longer counts: the next level's pictures come through.
  b.q->DropAll();
  EXPECT_EQ(b.q->heldBytes(), 0u);
  for (const char* p : {"x:60", "y:60"}) b.q->Ask(p);
  EXPECT_EQ(b.TakeAll(), (std::vector<std::string>{"x:60", "y:60"}));
  EXPECT_TRUE(b.overBudget.empty()) << b.overBudget.front();
}

TEST(DecodeAhead, ALargePictureReachesItsTextureAStripAtEachAskAndThePicturesAfterItWait) {
  testing_support::TestWorld w;
  Decoder d;
  d.Install(w);
  SpriteImport drawnOnly;
  drawnOnly.keepPixels = false;
  Sprites::DecodeAhead("big.png", drawnOnly);
  Sprites::DecodeAhead("small.png");
  const Bitmap big = Decoder::Big();
  // The first ask that finds it decoded starts its texture (the small one is not decoded beside
  // it: the worker waits for the room it takes).
  for (int ask = 0; TextureOfWidth(w, big.width) == 0; ++ask) {
    ASSERT_LT(ask, 10'000'000);
    ASSERT_FALSE(Sprites::LoadDecodedAhead(-1));
    std::this_thread::yield();
  }
  int asks = 1, rows = RowsLike(w, TextureOfWidth(w, big.width), big);
  // With no time at all, each ask still writes one strip more of it; no sprite shows it half
  // written, and the pictures after it wait.
  while (!Sprites::IsLoaded("big.png", drawnOnly)) {
    EXPECT_GT(rows, 0) << "ask " << asks;
    EXPECT_LT(rows, big.height) << "ask " << asks;
    EXPECT_FALSE(Sprites::IsLoaded("small.png")) << "ask " << asks;
    EXPECT_EQ(Sprites::decodedAheadCount(), 2u);
    ASSERT_LT(++asks, 1000);
    Sprites::LoadDecodedAhead(-1);
    const int now = RowsLike(w, TextureOfWidth(w, big.width), big);
    if (!Sprites::IsLoaded("big.png", drawnOnly)) {
      EXPECT_GT(now, rows) << "ask " << asks;
    }
    rows = now;
  }
  EXPECT_GT(asks, 2) << "written over several asks";
  // Then the pictures after it.
  for (int ask = 0; !Sprites::LoadDecodedAhead(-1); ++ask) {
    ASSERT_LT(ask, 10'000'000);
    std::this_thread::yield();
  }
  EXPECT_EQ(Sprites::decodedAheadCount(), 0u);
  SpritePtr bg = Sprites::Load("big.png", drawnOnly);
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->pixels, nullptr);
  EXPECT_EQ(RowsLike(w, bg->texture, big), big.height);
  SpritePtr small = Sprites::Load("small.png");
  ASSERT_NE(small, nullptr);
  EXPECT_LT(bg->texture, small->texture) << "textures are made in the order asked";
  for (const char* file : {"big.png", "small.png"}) EXPECT_EQ(d.Calls(file), 1) << file;
}

TEST(DecodeAhead, ALargePictureHalfWrittenIsFinishedWhenWantedAndGoesWhenDropped) {
  for (bool wanted : {true, false}) {
    SCOPED_TRACE(wanted ? "loaded while it is written" : "dropped while it is written (the level was left)");
    testing_support::TestWorld w;
    Decoder d;
    d.Install(w);
    const Bitmap big = Decoder::Big();
    Sprites::DecodeAhead("big.png");
    WaitForDecodes();
    ASSERT_FALSE(Sprites::LoadDecodedAhead(-1));
    const TextureId written = TextureOfWidth(w, big.width);
    ASSERT_NE(written, 0u);
    ASSERT_LT(RowsLike(w, written, big), big.height);
    if (!wanted) {
      Sprites::DropDecodedAhead();
      EXPECT_EQ(Sprites::decodedAheadCount(), 0u);
      EXPECT_TRUE(Sprites::LoadDecodedAhead(-1));
      EXPECT_EQ(w.null.renderer.texture(written), nullptr) << "its texture is let go";
    }
    SpritePtr s = Sprites::Load("big.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(RowsLike(w, s->texture, big), big.height);
    EXPECT_EQ(Sprites::decodedAheadCount(), 0u);
    if (wanted) {
      EXPECT_EQ(s->texture, written);
    }
    EXPECT_EQ(d.Calls("big.png"), wanted ? 1 : 2);
  }
}
