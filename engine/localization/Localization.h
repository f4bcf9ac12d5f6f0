#pragma once
// The one localization table the game reads its texts from. Tests that need their own table use
// LocalizationTable directly, or Reset() this one.
#include "engine/localization/LocalizationTable.h"

namespace engine {

class Localization {
 public:
  static LocalizationTable& Instance();
  /// Empties the shared table and restores its defaults (English selected and as fallback).
  /// Listeners are dropped; their subscriptions simply read as disconnected.
  static void Reset();
};

}  // namespace engine
