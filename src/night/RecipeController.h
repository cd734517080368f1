#pragma once
// Marks a recipe panel; the mission texts switch it and its ticks.
#include "platform/scene/Component.h"

class RecipeController : public platform::Component {};
