#pragma once
// Marks the walking baby's hips bone; nothing reads it at run time.
#include "platform/scene/Component.h"

class BabyHips : public platform::Component {};
