/*
 * Maps between the back buffer and the window. FitPicture scales the buffer to the window's width,
 * falls back to its height when that is too tall, and centres the result. WindowToBackBuffer
 * inverts that mapping for a window point, and SwapIntervalForRefreshRate chooses the
 * vertical-sync interval.
 */
#include "platform/presentation.h"

PictureRect FitPicture(int bufferWidth, int bufferHeight, int windowWidth, int windowHeight) {
    if (bufferWidth <= 0 || bufferHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return PictureRect{};
    PictureRect rect;
    rect.width = windowWidth;
    // A 640x480 buffer in a 1920x1080 window first gets 1920x1440, which is too tall, so it
    // becomes 1440x1080 with left 240.
    rect.height = static_cast<int>(static_cast<long long>(windowWidth) * bufferHeight / bufferWidth);
    if (rect.height > windowHeight) {
        rect.height = windowHeight;
        rect.width = static_cast<int>(static_cast<long long>(windowHeight) * bufferWidth / bufferHeight);
    }
    rect.left = (windowWidth - rect.width) / 2;
    // The odd row of bar goes above the picture: OpenGL places it from the bottom.
    const int bottom = (windowHeight - rect.height) / 2;
    rect.top = windowHeight - bottom - rect.height;
    return rect;
}

bool WindowToBackBuffer(int x, int y, int windowWidth, int windowHeight, int bufferWidth, int bufferHeight,
                        BackBufferPoint& point) {
    const PictureRect rect = FitPicture(bufferWidth, bufferHeight, windowWidth, windowHeight);
    if (rect.width <= 0 || rect.height <= 0) return false;
    const long long dx = static_cast<long long>(x) - rect.left;
    const long long dy = static_cast<long long>(y) - rect.top;
    if (dx < 0 || dx >= rect.width || dy < 0 || dy >= rect.height) return false;
    // The buffer pixel under the window pixel's centre.
    point.x = static_cast<int>((2 * dx + 1) * bufferWidth / (2LL * rect.width));
    point.y = static_cast<int>((2 * dy + 1) * bufferHeight / (2LL * rect.height));
    return true;
}

int SwapIntervalForRefreshRate(int refreshRate) {
    if (refreshRate < 59) return 0;
    // A rate of 119 gives 1+1=2 with off -1, so 2. A rate of 61 gives 1 with off 1. A rate of 90
    // gives 1 with off 30, so 0.
    const int interval = refreshRate / 60 + (refreshRate % 60 == 59 ? 1 : 0);
    const int off = refreshRate - 60 * interval;
    return off >= -1 && off <= 1 ? interval : 0;
}
