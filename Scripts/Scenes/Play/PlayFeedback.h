#pragma once
// The play scene's answers to what the child does, beside the finds themselves: taps that find
// nothing (a wiggle, living scenery, a ripple), the numbers that rise from counted finds, and the
// celebration of the last find (confetti, a jingle, then a calm loop while the panel waits).
namespace engine {
class Camera;
class RectTransform;
}  // namespace engine
class CompletionCelebration;
class FindNumeral;
class ItemsDetector;
class ObjectiveBar;
class TapFeedback;

namespace PlayFeedback {

/// The ripple and the answers to the detector's taps that find nothing.
TapFeedback* BuildTapAnswers(ItemsDetector* detector);
/// The numbers of a counting level's finds, over everything else of the play interface `canvas`.
FindNumeral* BuildFindAnswers(ObjectiveBar* bar, engine::RectTransform* canvas, engine::Camera* camera);
/// The confetti over everything else of `canvas`, its jingle and the calm loop.
CompletionCelebration* BuildCelebration(ObjectiveBar* bar, engine::RectTransform* canvas);

}  // namespace PlayFeedback
