#pragma once
// The names of every key the game keeps in the preference store; all hold 32-bit integers.

class SaveKey {
 public:
  /// 1 once the first-level tutorial was finished.
  static constexpr const char* GAMEPLAY_TUTORIAL = "GameplayTutorialComplete";
  /// 1 once the main-screen tutorial was finished.
  static constexpr const char* MAIN_SCENE_TUTORIAL = "MainSceneTutorialComplete";
  /// 1 once the player panned a level: the drag hint is not shown again.
  static constexpr const char* DRAG_TUTORIAL = "DragTutorialComplete";
  /// 1 = effects muted. Spelled as the mixer's effects volume parameter.
  static constexpr const char* MUTE_SOUND_KEY = "SFX_Volume";
  /// 1 = music muted. Spelled as the mixer's music volume parameter.
  static constexpr const char* MUTE_MUSIC_KEY = "Music_Volume";
  /// The chosen language of the localization table; -1 when none is stored.
  static constexpr const char* DEF_LANG = "currentLanguageIndex";
  /// 1 once the player chose a language.
  static constexpr const char* LANG_MODIFIED = "languageWasModified";
  /// The year of birth entered at the age gate.
  static constexpr const char* BORN_YEAR = "bornYear";
  /// 1 = the play scene's objective bar stands on the right, for a left hand (default 0).
  static constexpr const char* LEFT_HANDED = "leftHanded";
};
