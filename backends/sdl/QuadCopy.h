#pragma once
// Rectangles of a triangle list as copies: the software renderer fills triangles texel by texel,
// a rectangle it copies far faster.
#include <SDL.h>

#include "engine/platform/Platform.h"

namespace engine::sdl {

/// The copy that draws six vertices (two triangles) covering an axis-aligned rectangle in one
/// colour, with texture coordinates that run along its axes over whole texels: its texels
/// (flipped when they run backwards) and target rectangle (origin top-left, on whole pixels).
struct QuadCopy {
  SDL_Rect src{};
  SDL_FRect dst{};
  bool flipX = false, flipY = false;
};
/// Whether the six vertices at `v` are such a rectangle of a `texW` x `texH` texture on a target
/// `targetH` pixels high; fills `out` when they are.
bool AsCopy(const Vertex* v, int texW, int texH, float targetH, QuadCopy& out);

}  // namespace engine::sdl
