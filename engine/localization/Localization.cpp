/*
 * Holds the shared table in a function-local static, built on first use.
 */
#include "engine/localization/Localization.h"

namespace engine {

LocalizationTable& Localization::Instance() {
  static LocalizationTable table;
  return table;
}

void Localization::Reset() { Instance() = LocalizationTable(); }

}  // namespace engine
