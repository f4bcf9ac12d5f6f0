#pragma once
// The geometry an interface element draws: batches of triangles, one texture each, with positions
// in the element's rectangle space. The canvas maps them to the screen, applies group alpha and
// clipping and hands them to the renderer.
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/platform/Platform.h"

namespace engine {

class UiMesh {
 public:
  struct Batch {
    TextureId texture = 0;
    std::vector<Vertex> vertices;  // 3 per triangle, positions in local units
    /// Set when the batch is one plain quad covering `quadRect` with the texture region
    /// `source` (pixels, origin top-left): the renderer's rectangle fast path can draw it.
    std::optional<Rect> source;
    Rect quadRect;
  };

  /// Empties the mesh, keeping its buffers for the next use.
  void Clear() {
    for (size_t i = 0; i < used_; ++i) {
      batches_[i].vertices.clear();
      batches_[i].source.reset();
    }
    used_ = 0;
  }
  Batch& Add(TextureId texture) {
    if (used_ == batches_.size()) batches_.emplace_back();
    Batch& b = batches_[used_++];
    b.texture = texture;
    b.vertices.clear();
    b.source.reset();
    return b;
  }
  /// Inserts an empty batch at `index` (effects put copies under the original).
  Batch& Insert(size_t index, TextureId texture) {
    Add(texture);
    for (size_t i = used_ - 1; i > index; --i) std::swap(batches_[i], batches_[i - 1]);
    return batches_[index];
  }
  size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  Batch& operator[](size_t i) { return batches_[i]; }
  const Batch& operator[](size_t i) const { return batches_[i]; }

  /// Two triangles covering `local`; `uv` is the texture region in 0..1, origin top-left.
  static void AppendQuad(Batch& b, const Rect& local, const Rect& uv, Color color) {
    Vertex bl{{local.xMin(), local.yMin()}, {uv.xMin(), uv.yMax()}, color};
    Vertex tl{{local.xMin(), local.yMax()}, {uv.xMin(), uv.yMin()}, color};
    Vertex tr{{local.xMax(), local.yMax()}, {uv.xMax(), uv.yMin()}, color};
    Vertex br{{local.xMax(), local.yMin()}, {uv.xMax(), uv.yMax()}, color};
    b.vertices.reserve(b.vertices.size() + 6);
    for (const Vertex* v : {&bl, &tl, &tr, &bl, &tr, &br}) b.vertices.push_back(*v);
  }
  /// A batch holding one quad; `source` (texture pixels) enables the rectangle fast path.
  Batch& AddQuad(TextureId texture, const Rect& local, const Rect& uv, Color color,
                 std::optional<Rect> source = std::nullopt) {
    Batch& b = Add(texture);
    AppendQuad(b, local, uv, color);
    b.source = source;
    b.quadRect = local;
    return b;
  }

 private:
  std::vector<Batch> batches_;
  size_t used_ = 0;
};

}  // namespace engine
