/*
 * Registers a component that has no fields and no behaviour.
 */
#include "night/RecipeController.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(RecipeController) {}
