/*
 * Judges a picture file before any pixel is decoded, from its file status and, for a PNG, the size
 * in its first 24 bytes. MayDecode belongs before the decoder; WithinLimits repeats the side check
 * on a decoded picture, for formats whose header is not read here. DecodedBytes reads the same
 * header to say how much memory a picture will take. Nothing is kept between calls.
 */
#include "engine/render/PictureFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <utility>

#include "engine/core/Format.h"

namespace engine::pictures {

namespace {

bool Fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

std::string Kind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Most significant byte first: 00 00 0C 80 gives 0x0C80, a side of 3200. Each byte is widened
// before its shift, as a high byte shifted by 24 could overflow an int.
uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The size a PNG names in its first chunk: signature, chunk length and type, width, height.
std::optional<std::pair<uint32_t, uint32_t>> PngSize(const std::string& path) {
  // Eight bytes of signature, four each of chunk length, type, width and height. A file that is
  // shorter or does not open leaves gcount below 24, so the zeros are not taken for a size.
  unsigned char head[24] = {};
  std::ifstream in(path, std::ios::binary);
  in.read(reinterpret_cast<char*>(head), sizeof head);
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (in.gcount() < static_cast<std::streamsize>(sizeof head) || !std::equal(kPng, kPng + 8, head) ||
      !std::equal(head + 12, head + 16, "IHDR"))
    return std::nullopt;
  return std::pair{BigEndian32(head + 16), BigEndian32(head + 20)};
}

}  // namespace

size_t DecodedBytes(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;  // a FIFO would block the read
  auto size = PngSize(path);
  if (!size || size->first > static_cast<uint32_t>(kMaxSide) || size->second > static_cast<uint32_t>(kMaxSide))
    return 0;
  // Widened to size_t before multiplying: 3200x1800 gives 23040000 bytes.
  return size_t{size->first} * size->second * 4;
}

bool WithinLimits(int width, int height, std::string* error) {
  if (width <= kMaxSide && height <= kMaxSide) return true;
  return Fail(error, Format("it is a picture of {0}x{1} pixels; the game shows pictures of at most {2} pixels a side",
                            width, height, kMaxSide));
}

bool MayDecode(const std::string& path, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return true;
  if (!S_ISREG(st.st_mode)) return Fail(error, "it is " + Kind(st.st_mode) + ", not a picture file");
  if (static_cast<uintmax_t>(st.st_size) > kMaxFileBytes)
    return Fail(error, Format("it is {0} MB; the game reads picture files of at most {1} MB",
                              static_cast<uintmax_t>(st.st_size) >> 20, kMaxFileBytes >> 20));
  auto size = PngSize(path);
  if (!size) return true;  // the decoder knows the other formats, and says what is wrong with a damaged one
  auto [w, h] = *size;
  // Compared unsigned: a declared side of 0xFFFFFFFF would be -1 as an int and pass.
  if (w > static_cast<uint32_t>(kMaxSide) || h > static_cast<uint32_t>(kMaxSide))
    return Fail(error, Format("it is a picture of {0}x{1} pixels; the game shows pictures of at most {2} pixels a side",
                              w, h, kMaxSide));
  return true;
}

}  // namespace engine::pictures
