#pragma once
// The grown-ups' choices behind the age gate, read from the preference store. Each is checked
// against the values the game offers: anything else (a hand-edited or damaged file) is logged
// once, naming the key, and the default, which is how the game plays without them, is used.
#include <array>
#include <string>

class ParentSettings {
 public:
  static constexpr int kDefaultHintDelay = 30;
  /// The idle-hint delays offered, in the order a tap steps through them; 0 = never.
  static constexpr std::array<int, 4> kHintDelays{15, 30, 60, 0};
  /// How many objects a level may ask for, in the order a tap steps through them; 0 = all.
  static constexpr std::array<int, 3> kObjectCounts{3, 6, 0};

  bool reducedMotion = false;
  bool leftHanded = false;
  bool voicesOn = true;
  int hintDelaySeconds = kDefaultHintDelay;
  int objectsPerLevel = 0;

  /// The stored choices (the defaults without an engine or a store).
  static ParentSettings Load();
  /// Writes every choice to the store and applies the ones that act at once (motion, voices).
  void Save() const;
  /// Sets the engine's motion switch and the voices' volume from the store: at start-up, and
  /// after each change.
  static void Apply();

  /// How many of `available` objectives a level asks for under `objectsPerLevel`.
  static int ObjectivesAsked(int available, int objectsPerLevel);
  /// The value after `current` in `values`, wrapping; the first one when `current` is not among them.
  template <size_t N>
  static int Next(const std::array<int, N>& values, int current) {
    for (size_t i = 0; i < N; ++i)
      if (values[i] == current) return values[(i + 1) % N];
    return values[0];
  }

  bool operator==(const ParentSettings&) const = default;
};
