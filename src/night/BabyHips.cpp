/*
 * Registers BabyHips, a component with no fields, methods or behaviour.
 */
#include "night/BabyHips.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(BabyHips) {}
