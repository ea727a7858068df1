/*
 * Keeps the window size setting and the back-buffer size in file-local values and derives each
 * scale from them on every call, so a change shows at the next query.
 */
#include "screen_layer.h"

#include <algorithm>
#include <cmath>

namespace {
int s_windowSize = DEFAULT_WINDOW_SIZE;
int s_backBufferWidth = 0;
int s_backBufferHeight = 0;
}  // namespace

int GetLayerEdge() { return s_windowSize + 1; }

void SetLayerWindowSize(int windowSize) { s_windowSize = windowSize; }

void SetLayerBackBuffer(int width, int height) {
    // Both sizes become 0 unless both are positive, so a size such as 800 × 0 reads as no back
    // buffer.
    s_backBufferWidth = width > 0 && height > 0 ? width : 0;
    s_backBufferHeight = width > 0 && height > 0 ? height : 0;
}

LayerScale GetLayerScale() {
    const int edge = GetLayerEdge();
    if (s_backBufferWidth == 0 || edge <= 0) return {};
    return {static_cast<float>(s_backBufferWidth) / static_cast<float>(edge),
            static_cast<float>(s_backBufferHeight) / static_cast<float>(edge)};
}

float GetLayerTextScale() {
    const LayerScale scale = GetLayerScale();
    return std::min(scale.x, scale.y);
}

int LayerFontHeight(int height) {
    // For example, height 12 at a text scale of 2.5 gives 30, and a very small scale still gives
    // 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * GetLayerTextScale())));
}

int LayerToBackBufferX(int x) { return static_cast<int>(static_cast<float>(x) * GetLayerScale().x); }
int LayerToBackBufferY(int y) { return static_cast<int>(static_cast<float>(y) * GetLayerScale().y); }
