/*
 * Works out a sound's length, sample rate and channels from a few small reads, choosing the WAVE
 * or Ogg path by the first 12 bytes. The WAVE path walks the chunks from the front; the Ogg path
 * reads the first page for the codec and the end of the file for the final position. Both fill one
 * AudioFileInfo, which the caller gets only if the chosen path succeeds.
 */
#include "engine/audio/AudioFileInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

uint32_t U16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[1] << 8)); }
// Takes the lowest byte first, so the hex bytes 44 AC 00 00 give 44100. Each byte is widened
// before its shift so that the top one cannot run into a signed int's sign bit.
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) { return static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32); }

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool ReadAt(std::ifstream& in, uint64_t offset, uint8_t* out, size_t n) {
  // An earlier read past the end leaves the stream in a failed state, in which seekg would not
  // move it.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
  return static_cast<size_t>(in.gcount()) == n;
}

bool ReadWav(std::ifstream& in, uint64_t fileSize, AudioFileInfo& info, std::string* error) {
  uint64_t pos = 12;
  uint32_t byteRate = 0;
  bool haveFmt = false;
  while (pos + 8 <= fileSize) {
    uint8_t head[8];
    if (!ReadAt(in, pos, head, 8)) break;
    uint32_t size = U32(head + 4);
    if (std::memcmp(head, "fmt ", 4) == 0) {
      uint8_t fmt[16];
      if (size < 16 || !ReadAt(in, pos + 8, fmt, 16)) return Fail(error, "the WAVE format chunk is cut short");
      info.channels = static_cast<int>(U16(fmt + 2));
      info.sampleRate = static_cast<int>(U32(fmt + 4));
      byteRate = U32(fmt + 8);
      haveFmt = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      if (!haveFmt) return Fail(error, "the WAVE data chunk comes before its format chunk");
      if (byteRate == 0 || info.channels <= 0 || info.sampleRate <= 0)
        return Fail(error, "the WAVE format chunk has no sample rate");
      // A writer that was cut off leaves a size larger than the file; count what is there.
      uint64_t available = fileSize > pos + 8 ? fileSize - (pos + 8) : 0;
      uint64_t bytes = std::min<uint64_t>(size, available);
      // For example, 352800 bytes at 176400 bytes a second last 2 s.
      info.length = static_cast<double>(bytes) / byteRate;
      return true;
    }
    // Chunks are padded to an even size: a 5-byte chunk moves pos on by 8 + 5 + 1 = 14. The sum is
    // 64-bit, so a huge size ends the loop instead of wrapping round.
    pos += 8 + static_cast<uint64_t>(size) + (size & 1u);
  }
  return Fail(error, haveFmt ? "the WAVE file has no data chunk" : "the WAVE file has no format chunk");
}

bool ReadOgg(std::ifstream& in, uint64_t fileSize, AudioFileInfo& info, std::string* error) {
  // The first page carries the codec's identification header.
  uint8_t page[27];
  if (!ReadAt(in, 0, page, 27)) return Fail(error, "the Ogg file is cut short");
  uint32_t serial = U32(page + 14);
  int segments = page[26];
  std::vector<uint8_t> lacing(static_cast<size_t>(segments));
  if (segments == 0 || !ReadAt(in, 27, lacing.data(), lacing.size())) return Fail(error, "the first Ogg page is empty");
  uint8_t packet[32] = {};
  // A lacing value of 255 means the packet goes on into the next segment, so the full 32 bytes are
  // wanted; a 19-byte packet asks for just 19.
  size_t want = std::min<size_t>(sizeof packet, lacing[0] == 255 ? sizeof packet : lacing[0]);
  if (!ReadAt(in, 27 + static_cast<uint64_t>(segments), packet, want))
    return Fail(error, "the first Ogg packet is cut short");
  uint64_t preSkip = 0;
  if (want >= 16 && packet[0] == 1 && std::memcmp(packet + 1, "vorbis", 6) == 0) {
    info.channels = packet[11];
    info.sampleRate = static_cast<int>(U32(packet + 12));
  } else if (want >= 16 && std::memcmp(packet, "OpusHead", 8) == 0) {
    info.channels = packet[9];
    preSkip = U16(packet + 10);
    info.sampleRate = 48000;  // Opus positions always count 48 kHz samples
  } else {
    return Fail(error, "the Ogg stream is neither Vorbis nor Opus");
  }
  if (info.sampleRate <= 0 || info.channels <= 0) return Fail(error, "the Ogg stream has no sample rate");

  // The last page of the stream gives the position of its last sample.
  const uint64_t window = std::min<uint64_t>(fileSize, 65536 + 27);
  // An Ogg page has at most 27 + 255 + 255 * 255 = 65307 bytes, so a window of this size reaches
  // back to the start of a final page.
  std::vector<uint8_t> tail(static_cast<size_t>(window));
  if (!ReadAt(in, fileSize - window, tail.data(), tail.size()))
    return Fail(error, "cannot read the end of the Ogg file");
  // Searches backwards so that the last page is met first. The serial test passes over pages of
  // other streams, and the check for i == 0 ends the loop before the unsigned index can wrap.
  for (size_t i = tail.size() >= 27 ? tail.size() - 27 : 0;; --i) {
    if (std::memcmp(tail.data() + i, "OggS", 4) == 0 && U32(tail.data() + i + 14) == serial) {
      uint64_t granule = U64(tail.data() + i + 6);
      if (granule == UINT64_MAX) return Fail(error, "the last Ogg page has no position");
      // A final position of 96312 with 312 samples to skip leaves 96000, which is 2 s at 48000; a
      // position inside the skipped part counts as 0.
      granule = granule > preSkip ? granule - preSkip : 0;
      info.length = static_cast<double>(granule) / info.sampleRate;
      return true;
    }
    if (i == 0) break;
  }
  return Fail(error, "no Ogg page found at the end of the file");
}

}  // namespace

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fail(error, "cannot open the file");
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  uint64_t size = static_cast<uint64_t>(in.tellg());
  uint8_t magic[12] = {};
  if (size < 12 || !ReadAt(in, 0, magic, 12)) {
    Fail(error, "the file is too short to be a sound");
    return std::nullopt;
  }
  AudioFileInfo info;
  bool ok = false;
  if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) {
    info.format = "wav";
    ok = ReadWav(in, size, info, error);
  } else if (std::memcmp(magic, "OggS", 4) == 0) {
    info.format = "ogg";
    ok = ReadOgg(in, size, info, error);
  } else {
    Fail(error, "not a WAVE or Ogg file");
  }
  if (!ok) return std::nullopt;
  return info;
}

}  // namespace engine
