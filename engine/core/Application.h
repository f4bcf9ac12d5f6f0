#pragma once
#include "engine/core/Services.h"
