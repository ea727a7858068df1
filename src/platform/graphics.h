// The graphics device: what the engine draws with. Backends: OpenGL 3.3 core (sdl/) and a
// recording device (null/). Colours are 0xAARRGGBB words throughout the program.
//
// At present the device clears, presents and reads the back buffer back; textures, render
// targets, shaders and fonts join this interface as the renderer grows.
#pragma once

#include <cstdint>
#include <vector>

// Which buffers `Clear` touches; combine with |.
constexpr std::uint32_t CLEAR_TARGET = 0x1;
constexpr std::uint32_t CLEAR_ZBUFFER = 0x2;

struct BackBufferSize {
    int width = 0;
    int height = 0;
};

class GraphicsDevice {
public:
    virtual ~GraphicsDevice() = default;

    // Clears the back buffer's colour to `argb` and/or its depth to `depth` (0 near .. 1 far).
    virtual void Clear(std::uint32_t flags, std::uint32_t argb, float depth) = 0;
    // Shows the frame drawn into the back buffer.
    virtual void Present() = 0;
    // The back buffer's size in pixels; 0 × 0 while there is no window.
    virtual BackBufferSize GetBackBufferSize() const = 0;
    // Copies the back buffer (as drawn so far this frame, before `Present`) into `pixels`:
    // width × height words, rows top-down, 0xFFRRGGBB (the back buffer keeps no alpha).
    // False, with `pixels` emptied, when there is no window.
    virtual bool ReadBackBuffer(std::vector<std::uint32_t>& pixels) = 0;
};
