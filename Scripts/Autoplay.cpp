#include "Scripts/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "Scripts/CameraDrag.h"
#include "Scripts/CompletedPanel.h"
#include "Scripts/Gameplay/DialogueController.h"
#include "Scripts/Gameplay/Item.h"
#include "Scripts/Gameplay/ObjectiveBar.h"
#include "Scripts/Gameplay/UI_ItemSlot.h"
#include "Scripts/ItemsDetector.h"
#include "Scripts/LoadBar.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Managers/SaveKey.h"
#include "Scripts/Managers/TutorialManager.h"
#include "Scripts/Scenes/LayoutDirection.h"
#include "Scripts/Tutorial/ArrowObjective.h"
#include "Scripts/Tutorial/GameplayTutorialInitializer.h"
#include "Scripts/Tutorial/TutorialArrow.h"
#include "Scripts/Tutorial/TutorialHand.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
// A point of the screen that neither the interface nor a hidden object takes, nearest the middle.
Vector2 BareSpot() {
  Vector2 middle{Screen::width() * 0.5f, Screen::height() * 0.5f};
  for (int ring = 0; ring < 6; ++ring)
    for (int gy = -ring; gy <= ring; ++gy)
      for (int gx = -ring; gx <= ring; ++gx) {
        if (std::max(std::abs(gx), std::abs(gy)) != ring) continue;
        Vector2 p{middle.x + gx * Screen::width() * 0.07f, middle.y + gy * Screen::height() * 0.07f};
        if (EventSystem::RaycastAll(p).empty() && !ItemsDetector::ItemAt({p.x, p.y, 0})) return p;
      }
  return middle;
}
}  // namespace

Autoplay* Autoplay::AddFor(GameObject* go, const StartSettings& start) {
  if (!start.autoplay) return nullptr;
  return go->AddComponent<Autoplay>([&](Autoplay& a) {
    a.maxFinds = start.autoplayFinds;
    a.menus = start.level.empty();
    a.printTaps = start.autoplayPrintsTaps;
  });
}

void Autoplay::Awake() {
  // Runs right after the platform's input was read, before any game code sees it.
  Ref<Autoplay> self(this);
  systemId_ = Engine::Get().AddSystem(FramePhase::Input, [self] {
    if (Autoplay* a = self.get(); a && a->isActiveAndEnabled()) a->Act();
  });
}

void Autoplay::OnDestroy() {
  if (Engine* e = Engine::Current()) e->RemoveSystem(systemId_);
}

void Autoplay::Tap(Vector2 screen) {
  if (printTaps) {
    const float w = static_cast<float>(std::max(1, Screen::width()));
    const float h = static_cast<float>(std::max(1, Screen::height()));
    char line[64];
    std::snprintf(line, sizeof line, "Autoplay: tap %.4f %.4f", static_cast<double>(screen.x / w),
                  static_cast<double>(1.0f - screen.y / h));
    Log::Info(line);
    nextAction_ = Time::time() + printedTapWait;
    return;
  }
  InputState& in = Engine::Get().mutableInput();
  in.pointerDown = true;
  in.pointerHeld = true;
  in.pointerUp = false;
  in.pointerPosition = screen;
  tapAt_ = screen;
  phase_ = 1;
}

void Autoplay::Act() {
  InputState& in = Engine::Get().mutableInput();
  if (phase_ == 1) {  // the release of the tap pressed last frame
    in.pointerDown = false;
    in.pointerHeld = false;
    in.pointerUp = true;
    in.pointerPosition = tapAt_;
    phase_ = 0;
    nextAction_ = Time::time() + pause;
    return;
  }
  if (Time::time() < nextAction_) return;
  if (!menus) {
    PlayLevel();
    return;
  }
  // Nothing is tapped while the next scene loads behind the bar.
  GameManager* gm = GameManager::Instance.get();
  LoadBar* bar = gm ? gm->loadBar.get() : nullptr;
  if (bar && bar->operation && !bar->operation->isDone()) return;
  Scene* scene = SceneManager::GetActiveScene();
  if (scene && scene->name() == "MainScreen") {
    if (std::optional<Vector2> at = menu_.NextTap()) Tap(*at);
    if (menu_.stuck()) Application::Quit();
    return;
  }
  PlayLevel();
}

bool Autoplay::FollowTutorial() {
  auto* tutorial = GameObject::FindObjectOfType<GameplayTutorialInitializer>();
  if (!tutorial || !tutorial->alreadyInitialize || PlayerPrefs::GetInt(SaveKey::GAMEPLAY_TUTORIAL, 0) != 0)
    return false;
  TutorialManager* steps = tutorial->tutorialManager.get();
  if (!steps || !steps->gameObject()->activeInHierarchy()) return false;
  int i = steps->currentObjectiveIndex;
  if (i < 0 || i >= static_cast<int>(steps->objectives.size())) return true;  // not begun yet
  // The hand lies on the object the hint shakes: press it.
  if (TutorialHand* hand = GameObject::FindObjectOfType<TutorialHand>()) {
    if (std::optional<Vector2> at = menu_.HandTap(hand)) {
      Log::Info("Autoplay: tap the tutorial hand");
      ++finds_;
      Tap(*at);
    }
    return true;
  }
  // An arrow with a message goes at the next press: one on a bare spot of the picture.
  auto* arrowStep = dynamic_cast<ArrowObjective*>(steps->objectives[static_cast<size_t>(i)].get());
  TutorialArrow* arrow = arrowStep ? arrowStep->arrow.get() : nullptr;
  if (arrow && arrow->active) {
    Log::Info("Autoplay: tap past the tutorial arrow");
    Tap(BareSpot());
  }
  return true;  // a wait for a find in its slot, or an arrow fading
}

void Autoplay::PlayLevel() {
  LevelManager* lm = LevelManager::Instance.get();
  ObjectiveBar* bar = lm ? lm->objectives.get() : nullptr;
  Camera* cam = Camera::main();
  if (!bar || !cam) return;
  if (bar->isComplete) {
    // The completion panel: on to the next level once its button has popped up (home when
    // the level offers no next one, or when the menus choose the levels).
    if (CompletedPanel* panel = GameObject::FindObjectOfType<CompletedPanel>()) {
      GameObject* button = panel->hideNextButton || menus ? panel->homeButton.get() : panel->nextButton.get();
      if (button && button->activeInHierarchy() && button->transform()->localScale().x > 0.98f &&
          !Tweens::IsTweening(button->transform())) {
        Vector3 w = button->transform()->position();
        Vector3 p = cam->WorldToScreenPoint(w);
        Tap(p.xy());
        nextAction_ = Time::time() + 2.0f;
      }
    }
    return;
  }

  // An open dialogue covers the scene: tap its pages on until it is gone.
  if (DialogueController* dialogue = lm->dialogController.get();
      dialogue && dialogue->isOpen && dialogue->isActive && dialogue->gameObject()->activeInHierarchy()) {
    Tap({Screen::width() * 0.5f, Screen::height() * 0.5f});
    return;
  }
  if (menus && FollowTutorial()) return;
  if (maxFinds >= 0 && finds_ >= maxFinds) return;

  // The next wanted object, in slot order.
  Item* target = nullptr;
  for (auto& slotRef : bar->currentSlots) {
    UI_ItemSlot* slot = slotRef.get();
    if (!slot || slot->isComplete() || !slot->itemReference()) continue;
    for (auto& ref : lm->GetSceneItems()) {
      Item* it = ref.get();
      if (it && it->isActive() && !it->collected() && it->gameObject()->activeInHierarchy() &&
          it->id == slot->itemReference()->id) {
        target = it;
        break;
      }
    }
    if (target) break;
  }
  if (!target) return;
  Vector3 centre = cam->WorldToScreenPoint(target->transform()->position());
  // Clear of the objective bar, on whichever side the layout put it.
  const bool barOnRight = LayoutDirection::ObjectiveBarOnRight();
  const float left = barOnRight ? 0.05f : 0.22f, right = barOnRight ? 0.78f : 0.95f;
  auto onScreen = [left, right](Vector3 p) {
    return p.x > Screen::width() * left && p.x < Screen::width() * right && p.y > 10 && p.y < Screen::height() - 10;
  };
  if (!onScreen(centre)) {
    // Bring it into view first, as a hint does; tap once the glide has ended.
    auto* drag = cam->GetComponent<CameraDrag>();
    if (drag && drag->active) drag->GoTo(target->transform()->position());
    nextAction_ = Time::time() + 0.7f;
    return;
  }
  // A point of the object that no other object and no part of the interface covers (partly
  // covered objects are fair).
  Vector3 spot = centre;
  if (ItemsDetector::ItemAt(centre) != target || ItemsDetector::IsPointerOverUIObjectAt(centre.xy())) {
    Bounds b = target->spriteRenderer() ? target->spriteRenderer()->bounds()
                                        : Bounds(target->transform()->position(), {});
    bool found = false;
    for (int gy = 1; gy < 8 && !found; ++gy)
      for (int gx = 1; gx < 8 && !found; ++gx) {
        Vector3 w{b.min().x + b.size().x * gx / 8.0f, b.min().y + b.size().y * gy / 8.0f, 0};
        Vector3 p = cam->WorldToScreenPoint(w);
        if (onScreen(p) && !ItemsDetector::IsPointerOverUIObjectAt(p.xy()) && ItemsDetector::ItemAt(p) == target) {
          spot = p;
          found = true;
        }
      }
    if (!found && ++coveredTries_ < 4) {
      // Under the interface (a closing popup, the side bar): bring it to the middle and wait.
      auto* drag = cam->GetComponent<CameraDrag>();
      if (drag && drag->active) drag->GoTo(target->transform()->position());
      nextAction_ = Time::time() + 0.7f;
      return;
    }
    // Still covered: what lies on top (a tutorial hand pointing at it) takes the tap.
  }
  coveredTries_ = 0;
  ++finds_;
  Tap(spot.xy());
}
