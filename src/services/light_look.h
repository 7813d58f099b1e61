// The light look of every window and box of Halvane, whatever the
// desktop's style: the countdown window's navy numbers, the red of its last
// seconds and the tiled background are drawn for light colours, and a dark
// style would put them on dark grey. Qt's Fusion style with a light palette
// keeps every text at a contrast of at least 4.5:1 against what is behind it.
#pragma once

#include <QPalette>

// The light palette, disabled texts included.
QPalette LightPalette();

// Gives the running application the Fusion style and the light palette.
void UseLightLook();
