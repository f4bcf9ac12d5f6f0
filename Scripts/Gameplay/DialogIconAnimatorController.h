#pragma once
// Relays the moments the dialogue icon's animation is fully open and fully closed (the open and
// close clips call Open and Close at their ends) to the dialogue popup.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

class DialogIconAnimatorController : public engine::Behaviour {
  ENGINE_COMPONENT(DialogIconAnimatorController)
 public:
  engine::Action OnOpen;
  engine::Action OnClose;

  void Open() { OnOpen.Invoke(); }
  void Close() { OnClose.Invoke(); }
};
