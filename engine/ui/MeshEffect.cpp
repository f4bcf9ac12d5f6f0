#include "engine/ui/MeshEffect.h"

namespace engine {

void Shadow::AddCopies(UiMesh& mesh, size_t count, Vector2 offset) const {
  // The originals are the last `count` batches; copies go just before them, so they are drawn
  // first and show beneath.
  for (size_t i = 0; i < count; ++i) {
    size_t firstOriginal = mesh.size() - count;
    UiMesh::Batch& copy = mesh.Insert(firstOriginal, 0);
    const UiMesh::Batch& src = mesh[firstOriginal + 1 + i];
    copy.texture = src.texture;
    copy.vertices = src.vertices;
    copy.source = src.source;
    copy.quadRect = Rect(src.quadRect.x + offset.x, src.quadRect.y + offset.y, src.quadRect.width, src.quadRect.height);
    for (Vertex& v : copy.vertices) {
      v.position += offset;
      v.color = effectColor.WithAlpha(useGraphicAlpha ? effectColor.a * v.color.a : effectColor.a);
    }
  }
}

void Shadow::ModifyMesh(UiMesh& mesh) { AddCopies(mesh, mesh.size(), effectDistance); }

void Outline::ModifyMesh(UiMesh& mesh) {
  size_t n = mesh.size();
  Vector2 d = effectDistance;
  for (Vector2 o : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}})
    AddCopies(mesh, n, o);
}

}  // namespace engine
