#pragma once
// The sound catalogue lives at the top of Scripts with the other loaders; this name keeps older
// includes working.
#include "Scripts/AudioConfigLoader.h"
