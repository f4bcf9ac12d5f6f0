/*
 * Generates small PCM WAV files so that tests need no stored sounds. The data size is worked out
 * from the duration first, because the 44-byte header that announces it comes before the samples.
 * Numbers go out byte by byte through Put16 and Put32.
 */
#include "tests/audio/AudioTestSupport.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace audio_test {

namespace {
// Lowest byte first, as WAV requires, whatever the host's byte order: 44100 is written as 44 AC 00
// 00.
void Put32(std::ofstream& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::ofstream& o, uint32_t v) {
  o.put(static_cast<char>(v & 0xff));
  o.put(static_cast<char>((v >> 8) & 0xff));
}
}  // namespace

namespace {
void PutHeader(std::ofstream& o, uint32_t sampleRate, uint32_t channels, uint32_t bits, uint32_t dataBytes) {
  uint32_t blockAlign = channels * bits / 8;
  o.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the data.
  Put32(o, 36 + dataBytes);
  o.write("WAVEfmt ", 8);
  Put32(o, 16);
  Put16(o, 1);  // PCM
  Put16(o, channels);
  Put32(o, sampleRate);
  Put32(o, sampleRate * blockAlign);
  Put16(o, blockAlign);
  Put16(o, bits);
  o.write("data", 4);
  Put32(o, dataBytes);
}
}  // namespace

std::string WriteSquareWav(const std::string& path, double seconds, double peak) {
  const uint32_t rate = 44100, frames = static_cast<uint32_t>(seconds * rate + 0.5);
  std::ofstream o(path, std::ios::binary);
  PutHeader(o, rate, 2, 16, frames * 4);
  const auto level = static_cast<uint32_t>(static_cast<int32_t>(peak * 32767));
  for (uint32_t i = 0; i < frames; ++i) {
    // 50 frames low and 50 high make a period of 100, which is 441 Hz at 44100. The negative level
    // survives the unsigned cast because Put16 keeps the low 16 bits: for a peak of 0.5, -16383
    // becomes C001.
    uint32_t v = (i / 50) % 2 ? level : static_cast<uint32_t>(-static_cast<int32_t>(level));
    Put16(o, v);
    Put16(o, v);
  }
  return path;
}

std::string WriteWav(const std::string& path, double seconds, int sampleRate, int channels, int bits) {
  uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
  uint32_t frames = static_cast<uint32_t>(seconds * sampleRate + 0.5);
  uint32_t dataBytes = frames * blockAlign;
  std::ofstream o(path, std::ios::binary);
  o.write("RIFF", 4);
  Put32(o, 36 + dataBytes);
  o.write("WAVEfmt ", 8);
  Put32(o, 16);
  Put16(o, 1);  // PCM
  Put16(o, static_cast<uint32_t>(channels));
  Put32(o, static_cast<uint32_t>(sampleRate));
  Put32(o, static_cast<uint32_t>(sampleRate) * blockAlign);
  Put16(o, blockAlign);
  Put16(o, static_cast<uint32_t>(bits));
  o.write("data", 4);
  Put32(o, dataBytes);
  // Silence: 8-bit samples are unsigned around 128, wider ones signed around 0.
  std::vector<char> data(dataBytes, bits == 8 ? static_cast<char>(128) : 0);
  // The stream closes on return, so the caller gets the path of a complete file.
  o.write(data.data(), static_cast<std::streamsize>(data.size()));
  return path;
}

}  // namespace audio_test
