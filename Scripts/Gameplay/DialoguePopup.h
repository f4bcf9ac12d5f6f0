#pragma once
// Builds the play scene's dialogue popup: a dimmed background, the character icon (which pops
// open with the "IsOpen" flag and doubles as the character button), and a large speech bubble
// for opening and for closing dialogues with a page counter and a "tap to go on" arrow. The
// whole popup is the tap area that turns pages.
//
// The builder fills every scene reference of the DialogueController and its TextPanel; the
// caller adds the content ones: `characters`, `dialoguesCreator`, `openDialogueSfx`,
// `closeDialogueSfx`, the pager's `changeDialogueSfx`, and the listeners of the author-wired
// events.
namespace engine {
class RectTransform;
}

class DialogueController;

/// Creates the popup under `parent` (it stretches over the parent's whole rectangle; give it a
/// full-screen rectangle of the play interface) and returns its controller.
DialogueController* BuildDialoguePopup(engine::RectTransform* parent);
