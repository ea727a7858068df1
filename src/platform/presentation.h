// How the back buffer reaches the display: where its picture sits in a window of another size
// (so that window points can be traced back to back-buffer pixels) and whether vertical sync
// paces the frames.
#pragma once

#include "platform/window_backend.h"

// The picture's rectangle in the window, in pixels with rows counted from the top: the largest
// rectangle of the back buffer's aspect that fits, centred, with bars beside or above and below
// it. Empty (all zero) when either size is not positive.
struct PictureRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

PictureRect FitPicture(int bufferWidth, int bufferHeight, int windowWidth, int windowHeight);

// The back-buffer pixel shown at the window pixel (x, y) (rows from the top). False, with
// `point` untouched, for a pixel on a bar or outside the window.
bool WindowToBackBuffer(int x, int y, int windowWidth, int windowHeight, int bufferWidth, int bufferHeight,
                        BackBufferPoint& point);

// The swap interval for a display's refresh rate: n (wait for n vertical retraces) on a display
// of 60·n Hz, which paces the game at 60 frames a second; 0 (no wait: the frame pacer holds the
// rate by the clock) for any other rate and for an unknown one (0). A rate is reported rounded
// either way (59.94 Hz as 59 or 60), so one hertz either side counts.
int SwapIntervalForRefreshRate(int refreshRate);
