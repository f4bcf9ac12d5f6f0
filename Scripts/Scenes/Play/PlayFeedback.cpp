/*
 * Builds the objects that answer the child's taps and finds, and subscribes them to the events of
 * the detector and the objective bar. Each builder fills its components inside the AddComponent
 * callback and adds its listeners last, so no event can reach a half-set component. The listeners
 * hold a Ref and test it before use, which skips an event whose target is gone. With a null
 * detector or bar the objects are still built, but nothing here calls them.
 */
#include "Scripts/Scenes/Play/PlayFeedback.h"

#include "Scripts/Audio/SceneSounds.h"
#include "Scripts/Content/GameContent.h"
#include "Scripts/GameModes.h"
#include "Scripts/Gameplay/CompletionCelebration.h"
#include "Scripts/Gameplay/ConfettiShower.h"
#include "Scripts/Gameplay/FindNumeral.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/TapFeedback.h"
#include "Scripts/Gameplay/TapRipple.h"
#include "Scripts/ItemsDetector.h"
#include "Scripts/Scenes/UiBuild.h"
#include "Scripts/Scenes/UiSprites.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;
using Varnock::Skelby::SceneSounds::Sound;

namespace PlayFeedback {

TapFeedback* BuildTapAnswers(ItemsDetector* detector) {
  GameObject* go = GameObject::Create("TapFeedback");
  SpriteRenderer* rings[2] = {};
  for (int i = 0; i < 2; ++i)
    rings[i] = GameObject::Create(i == 0 ? "Ripple" : "RippleEcho", go->transform())
                   ->AddComponent<SpriteRenderer>([](SpriteRenderer& sr) {
                     sr.sprite = UiSprites::GlowRing(128);
                     // Alpha starts at 0, so neither ring shows until its colour is changed.
                     sr.color = Color(0.92f, 0.98f, 1.0f, 0);
                     sr.sortingOrder = 300;  // above every placed object, below the flashlight's darkness
                   });
  auto* ripple = go->AddComponent<TapRipple>([&](TapRipple& r) {
    r.ring = rings[0];
    r.echo = rings[1];
    r.sfx = Sound("Sfx_Ripple");
  });
  auto* feedback = go->AddComponent<TapFeedback>([&](TapFeedback& f) {
    f.ripple = ripple;
    f.commonSfx = Sound("Sfx_Wiggle");
    // Keyed by the template's id, not by the name it is listed under. A template that names no tap
    // sound, or whose sound is not found, gets no entry in kindSfx.
    for (const auto& [name, def] : GameContent::Instance().defs().templates)
      if (!def.tapSound.empty())
        if (auto sfx = Sound(def.tapSound)) f.kindSfx[def.id] = sfx;
  });
  if (detector) {
    Ref<TapFeedback> answers(feedback);
    detector->OnUnwantedTap.AddListener([answers](Item* item) {
      if (answers) answers->Unwanted(item);
    });
    detector->OnMissedTap.AddListener([answers](Vector3 at) {
      if (answers) answers->Missed(at);
    });
  }
  return feedback;
}

FindNumeral* BuildFindAnswers(ObjectiveBar* bar, RectTransform* canvas, Camera* camera) {
  RectTransform* layer = UiBuild::Fill("FindNumerals", canvas);
  auto* numerals = layer->gameObject()->AddComponent<FindNumeral>([&](FindNumeral& n) {
    n.layer = layer;
    n.worldCamera = camera;
  });
  if (bar) {
    Ref<ObjectiveBar> from(bar);
    Ref<FindNumeral> shown(numerals);
    // The modes that count their finds aloud show each count too.
    bar->OnFind.AddListener([from, shown](Item* item, int score) {
      // The mode is looked up at each find, not once at build, so the bar's mode at that moment
      // decides. A missing bar or an unknown mode gives a null row and no number.
      const GameModeRow* row = from ? FindMode(from->mode) : nullptr;
      if (row && row->voice == FindVoice::Count && shown && item) shown->Show(item->transform()->position(), score);
    });
  }
  return numerals;
}

CompletionCelebration* BuildCelebration(ObjectiveBar* bar, RectTransform* canvas) {
  RectTransform* layer = UiBuild::Fill("Confetti", canvas);
  auto* shower = layer->gameObject()->AddComponent<ConfettiShower>([&](ConfettiShower& c) {
    c.layer = layer;
    c.piece = UiSprites::RoundedRect(4);
  });
  // The celebration shares the layer's object with the shower, which must exist first because it
  // is stored here.
  auto* celebration = layer->gameObject()->AddComponent<CompletionCelebration>([&](CompletionCelebration& c) {
    c.objectiveBar = bar;
    c.confetti = shower;
    c.jingleSfx = Sound("Sfx_Confetti");
    c.calmLoop = Sound("Music_Calm");
  });
  if (bar) {
    Ref<CompletionCelebration> party(celebration);
    // The score of each find is passed on as it comes; the end of the level arrives separately,
    // through OnComplete.
    bar->OnFind.AddListener([party](Item*, int score) {
      if (party) party->Found(score);
    });
    bar->OnComplete.AddListener([party] {
      if (party) party->Completed();
    });
  }
  return celebration;
}

}  // namespace PlayFeedback
