#pragma once
// Turning an object so that its forward axis points at a world point, its up axis kept as close
// to world up as it can be.
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

/// The rotation that takes the z axis to `forward` and the y axis as near `up` as possible.
/// A zero forward gives the identity.
engine::Quaternion LookRotation(engine::Vector3 forward, engine::Vector3 up = engine::Vector3::up());
/// Turns `t` to face `worldPoint` from where it stands; nothing when it stands there.
void LookAt(engine::Transform& t, engine::Vector3 worldPoint);
