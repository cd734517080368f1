#pragma once
// Marks the oven the cake is baked in; the night manager does the baking.
#include "platform/scene/Component.h"

class MagicOvenController : public platform::Component {};
