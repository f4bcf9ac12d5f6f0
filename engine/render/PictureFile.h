#pragma once
// Limits on the pictures the game decodes, checked before a file reaches a decoder. A picture is
// decoded whole, four bytes a pixel, so a small file that declares a huge picture would cost
// gigabytes, and a FIFO or device named like a picture would block or never end.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::pictures {

/// The longest side of a picture: the largest texture many phones can hold. The game's own
/// pictures are at most 3200 pixels wide.
inline constexpr int kMaxSide = 8192;
/// The largest picture file: far above any picture of the content (a background is about 2 MB).
inline constexpr uintmax_t kMaxFileBytes = uintmax_t{64} << 20;

/// Whether the file at `path` may be handed to a decoder: a regular file of at most kMaxFileBytes
/// whose header, for a PNG, declares at most kMaxSide on each side. Nothing at the path passes (the
/// decoder reports it). False with what is wrong ("it is a folder, ..."); the caller names the file.
bool MayDecode(const std::string& path, std::string* error);
/// The bytes the file's picture takes decoded (four a pixel), when its header says (a PNG within
/// kMaxSide); 0 otherwise.
size_t DecodedBytes(const std::string& path);
/// Whether a decoded picture of this size is within kMaxSide (other formats tell their size only
/// once decoded).
bool WithinLimits(int width, int height, std::string* error);

}  // namespace engine::pictures
