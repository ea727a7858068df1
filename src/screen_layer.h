// The 2D layer on the back buffer. Screen sprites and texts are laid out for the square window the
// global script asks for (the window size + 1 pixels a side); whatever the back buffer's size
// (full screen, or a window the command line sized), that layout is stretched onto all of it, as
// the fixed screen view stretches its unit quad: a layer point (x, y) lands on the back-buffer
// point (x · sx, y · sy), with sx = back-buffer width / layer edge and sy likewise for the height.
// Texts keep their proportions: their fonts are made at the smaller of the two scales, so a text
// still fits the box laid out for it.
//
// The layer stands below the Direct3D service: it is handed the window size setting whenever that
// is set, and the back buffer at every device reset.
#pragma once

constexpr int DEFAULT_WINDOW_SIZE = 256;  // the window size setting at start

struct LayerScale {
    float x = 1.0f;
    float y = 1.0f;
};

// The layer's edge in pixels: the window size setting + 1.
int GetLayerEdge();
// The window size setting, told whenever it is set (DEFAULT_WINDOW_SIZE until then).
void SetLayerWindowSize(int windowSize);
// The back buffer the layer is stretched onto, told at every device reset; 0 × 0 (no device)
// leaves the layer unscaled.
void SetLayerBackBuffer(int width, int height);
// Back-buffer pixels per layer pixel, across and down (1, 1 without a back buffer).
LayerScale GetLayerScale();
// The texts' scale: the smaller of the two.
float GetLayerTextScale();
// A font height setting in back-buffer pixels (at least 1).
int LayerFontHeight(int height);
// A layer coordinate or length on the back buffer (cut to an integer).
int LayerToBackBufferX(int x);
int LayerToBackBufferY(int y);
