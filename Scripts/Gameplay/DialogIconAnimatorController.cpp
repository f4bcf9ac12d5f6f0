#include "Scripts/Gameplay/DialogIconAnimatorController.h"
