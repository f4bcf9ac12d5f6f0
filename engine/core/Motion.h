#pragma once
// The one switch for decorative motion, kept by the running engine. With it on, nothing moves for
// show: tweens jump to their ends (loops that never end stay at their start), the always-running
// motion components hold their rest pose, and the camera jumps instead of gliding. What a motion
// means still happens (a found object lands in its slot, a panel opens), only at once.
namespace engine {

class Motion {
 public:
  /// True while the running engine's motion is reduced; false when no engine runs.
  static bool Reduced();
  /// Sets the running engine's switch (nothing without an engine).
  static void SetReduced(bool reduced);
};

}  // namespace engine
