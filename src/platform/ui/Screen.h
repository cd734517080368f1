#pragma once
// The screen as the interface sees it: its orientation and the safe area (the
// part not covered by notches, rounded corners or system bars). Front ends keep
// Application's screen size and safe area current; these helpers make sure a
// panel fitted to them never gets nonsense.
#include "platform/app/Application.h"
#include "platform/math/Ray.h"

namespace platform::ui {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// Portrait when the screen is taller than wide, landscape otherwise.
ScreenOrientation CurrentOrientation(const Application& app);

// The safe area cut to the screen; the whole screen when the front end's value
// is empty, not finite or entirely off screen.
Rect SafeArea(const Application& app);

}  // namespace platform::ui
