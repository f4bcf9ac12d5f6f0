// libFuzzer target for the progress file reader. Besides never crashing, the two roads of the
// reader must agree, a failure must say why, and whatever reads must survive a write and read.
#include <cstdint>
#include <string>

#include "Scripts/Managers/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameData general, quick;
  std::string error;
  const bool generalOk = nrbf::detail::DecodeGeneral(data, size, general, &error);
  if (!generalOk && error.empty()) __builtin_trap();
  if (nrbf::detail::DecodeCanonical(data, size, quick) && (!generalOk || !(quick == general))) __builtin_trap();
  if (generalOk) {
    GameData again;
    if (!nrbf::Decode(nrbf::Encode(general), again) || !(again == general)) __builtin_trap();
  }
  return 0;
}
