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
  /// 1 = voices muted (effects and music unchanged). Spelled as the mixer's voice volume parameter.
  static constexpr const char* MUTE_VOICE_KEY = "Voice_Volume";
  /// 1 = decorative motion off: no glides, shaking, floating or sparkles.
  static constexpr const char* REDUCED_MOTION = "reducedMotion";
  /// 1 = the play screen's objective bar on the right, for a left hand.
  static constexpr const char* LEFT_HANDED = "leftHanded";
  /// Seconds without a find before the hint button invites a tap: 15, 30, 60, or 0 for never.
  static constexpr const char* HINT_DELAY = "hintDelaySeconds";
  /// How many objects a level asks for: 3, 6, or 0 for all of them.
  static constexpr const char* OBJECTS_PER_LEVEL = "objectsPerLevel";
  /// The desktop window's place and size when not full screen (desktop points), and 1 when it
  /// was full screen, as the last run left it.
  static constexpr const char* WINDOW_X = "WindowX";
  static constexpr const char* WINDOW_Y = "WindowY";
  static constexpr const char* WINDOW_WIDTH = "WindowWidth";
  static constexpr const char* WINDOW_HEIGHT = "WindowHeight";
  static constexpr const char* WINDOW_FULLSCREEN = "WindowFullscreen";
};
