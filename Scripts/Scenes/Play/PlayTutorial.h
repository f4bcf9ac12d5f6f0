#pragma once
// The play scene's first-run tutorial and its drag hint, as scene content.
//
// Every level: BuildDragHint after HintsAndPanels::Build; it shows the hint when the start dialogue
// closes. Tutorial level only: BuildGameplayTutorial after BuildDragHint; its initializer starts
// when the start dialogue closes (DialogueController::onHideFirstMessage).
#include "Scripts/Scenes/Play/HintsAndPanels.h"

class CluesSystem;
class CompletedPanel;
class DragHand;
class GameplayTutorialInitializer;

/// The looping "drag the picture" hint over the play interface.
DragHand* BuildDragHint(const HintsAndPanels::PlaySceneParts& parts);

/// The first-level steps: the hand on the object the hint shakes, a wait until it is in its slot,
/// the drag hint, then the hint button. `dragHint` (may be null) is kept off during the steps.
GameplayTutorialInitializer* BuildGameplayTutorial(const HintsAndPanels::PlaySceneParts& parts, CluesSystem* clues,
                                                   CompletedPanel* panel, DragHand* dragHint = nullptr);
