// The SDL2 + OpenGL backend of the platform layer.
