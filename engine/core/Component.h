#pragma once
// Components with their lookups; see ComponentBase.h for the lifecycle.
#include "engine/core/ComponentBase.h"
#include "engine/core/GameObject.h"
