#pragma once
// Something a touch can click; Invoke() clicks it exactly as a touch would.
#include <functional>

#include "engine/core/Event.h"

class ITouckeable {
 public:
  virtual ~ITouckeable() = default;
  virtual engine::Subscription SubscribeOnClick(std::function<void()> fn) = 0;
  virtual void UnsubscribeOnClick(engine::Subscription& token) { token.reset(); }
  virtual void Invoke() = 0;
};
