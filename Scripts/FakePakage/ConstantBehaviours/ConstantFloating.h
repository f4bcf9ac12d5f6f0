#pragma once
// Bobs the object about its start position on a sine: a full swing lasts 2 / speed seconds.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

class ConstantFloating : public engine::Behaviour {
  ENGINE_COMPONENT(ConstantFloating)
 public:
  float speed = 1;
  /// The swing's amplitude, each way.
  float height = 1;
  bool horizontal = false;
  engine::Vector3 extraOffset;

 protected:
  void OnEnable() override { _time = 0; }
  void Start() override;
  void Update() override;

 private:
  float _time = 0;
  engine::Vector3 _offset;  // the rest place, taken before the first frame
};
