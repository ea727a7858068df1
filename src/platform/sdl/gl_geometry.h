// Primitives drawn from the caller's memory: each call copies its vertices (and indices) into a
// stream buffer of the vertex format's own vertex array and draws them. Counts and indices are
// checked against what the caller gave before anything is read.
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "platform/sdl/gl_functions.h"
#include "platform/sdl/gl_state.h"

// Vertices a primitive count needs; 0 for a count below 1.

class GlGeometry {
public:
    GlGeometry(const GlFunctions& gl, GlState& state) : gl_(gl), state_(state) {}

    void OnContextCreated();
    void OnContextDestroying();

    // `indices` null: `count` primitives of the vertices in order (`vertexCount` of them must be
    // given). Otherwise `count` primitives of indices into `vertexCount` vertices. False (traced)
    // when a count, the stride or an index does not fit.
    bool Draw(VertexFormat format, PrimitiveType type, int count, const void* vertices, int vertexCount, int stride,
              const std::uint16_t* indices);

private:
    struct Stream {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        int stride = 0;  // the stride the attribute pointers were set with
    };

    void Describe(VertexFormat format, Stream& stream, int stride);

    const GlFunctions& gl_;
    GlState& state_;
    Stream streams_[2];  // per VertexFormat
};
