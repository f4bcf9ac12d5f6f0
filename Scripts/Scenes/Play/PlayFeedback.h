#pragma once
// The play scene's answers to what the child does, beside the finds themselves: taps that find
// nothing (a wiggle, living scenery, a ripple).
class ItemsDetector;
class TapFeedback;

namespace PlayFeedback {

/// The ripple and the answers to the detector's taps that find nothing.
TapFeedback* BuildTapAnswers(ItemsDetector* detector);

}  // namespace PlayFeedback
