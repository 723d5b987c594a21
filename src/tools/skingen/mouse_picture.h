#pragma once
// The mouse on the button page, drawn from its layout tables (core/layout/button_mouse.h).

#include "tools/skingen/canvas.h"

namespace skingen {

// The mouse at rest: shadow, cable, body, buttons, wheel, side buttons and sensitivity button.
void MouseDrawing(Canvas& c);
// Lights the part of control `control` (0..6) that lies under its hot spot `spot`, fading out before the
// spot's edge, so that the spot's picture cut from the hover or pressed page fits the page at rest.
void LightMouseControl(Canvas& c, int control, const Rect& spot, Look look);

}  // namespace skingen
