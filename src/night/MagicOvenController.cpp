/*
 * Registers a component that has no fields to set.
 */
#include "night/MagicOvenController.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(MagicOvenController) {}
