// Told by the SDL window when its OpenGL context has been made (functions loaded, back buffer
// bound), when the back buffer has been made again in the same context (a switch of full
// screen), and when the context is about to be deleted, so that the device can make, rebind and
// delete the objects that live in the context.
#pragma once

#include "platform/sdl/gl_functions.h"

class GlContextListener {
public:
    virtual void OnContextCreated() = 0;
    virtual void OnBackBufferChanged() = 0;
    virtual void OnContextDestroying() = 0;

protected:
    ~GlContextListener() = default;
};
