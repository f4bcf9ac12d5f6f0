// libFuzzer target for the progress file reader. Besides never crashing, the two roads of the
// reader must agree, a failure must say why, whatever reads must survive a write and read, and
// every id read must be UTF-8 the runtime decodes (or the game would write back what it refuses).
#include <cstdint>
#include <string>

#include "Scripts/Managers/Nrbf.h"
#include "Scripts/Managers/NrbfFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameData general, quick;
  std::string error;
  const bool generalOk = nrbf::detail::DecodeGeneral(data, size, general, &error);
  if (!generalOk && error.empty()) __builtin_trap();
  if (nrbf::detail::DecodeCanonical(data, size, quick) && (!generalOk || !(quick == general))) __builtin_trap();
  if (generalOk) {
    if (general.allLevelData)
      for (const auto& level : *general.allLevelData)
        if (level.id && nrbf::format::FirstBadUtf8(*level.id) != std::string_view::npos) __builtin_trap();
    GameData again;
    if (!nrbf::Decode(nrbf::Encode(general), again) || !(again == general)) __builtin_trap();
  }
  return 0;
}
