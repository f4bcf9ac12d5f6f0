#include "tests/audio/AudioTestSupport.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace audio_test {

namespace {
void Put32(std::ofstream& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::ofstream& o, uint32_t v) {
  o.put(static_cast<char>(v & 0xff));
  o.put(static_cast<char>((v >> 8) & 0xff));
}
}  // namespace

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
  o.write(data.data(), static_cast<std::streamsize>(data.size()));
  return path;
}

}  // namespace audio_test
