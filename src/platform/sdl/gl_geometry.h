// Primitives drawn from the caller's memory, streamed through two buffers made once with the
// context: each draw's vertices (and indices) are written behind the previous draw's into a
// ring (mapped without waiting, since nothing queued reads the space ahead), and when a ring is
// full its storage is orphaned and writing starts again at its front. Both vertex formats share
// the rings, each through its own vertex array. Counts are checked against what the caller gave
// before anything is read, and indices while they are copied: a draw with an index beyond its
// vertices is refused.
//
// Geometry kept on the device (meshes that do not change) lives in buffers of its own, one pair
// and a vertex array per geometry, filled once; its indices are checked when it is made, and a
// draw of it checks only that its range lies inside them. Ids carry their slot and a count of the
// geometries every device has made, so a released id (or one of another device) names nothing
// even after its slot holds another geometry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/graphics.h"
#include "platform/sdl/gl_functions.h"
#include "platform/sdl/gl_state.h"

constexpr std::size_t GL_VERTEX_RING_BYTES = std::size_t{4} << 20;
constexpr std::size_t GL_INDEX_RING_BYTES = std::size_t{1} << 20;
constexpr int GL_GEOMETRY_MAX = 1024;  // geometries kept at once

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

    // Kept geometry (see above); none when a count or index does not fit or every slot is taken.
    GeometryId Keep(const GfxMeshVertex* vertices, int vertexCount, const std::uint16_t* indices, int indexCount);
    void Release(GeometryId geometry);
    bool DrawKept(PrimitiveType type, GeometryId geometry, int firstIndex, int count);

    // Times a ring was full and started again (for tests).
    int wraps() const { return wraps_; }
    // Geometries kept now (for tests).
    int kept() const { return keptCount_; }

private:
    struct Ring {
        GLuint buffer = 0;
        GLenum target = 0;
        std::size_t capacity = 0;
        std::size_t used = 0;  // bytes written since the storage was last orphaned
    };
    struct Stream {
        GLuint vertexArray = 0;
        int stride = 0;  // the stride the attribute pointers were set with
    };

    struct Kept {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        int indexCount = 0;
        std::uint32_t id = 0;  // 0: the slot is free
    };

    // The kept geometry of an id; null for none or a released one.
    Kept* Find(GeometryId geometry);
    void Free(Kept& kept);
    // Maps room for `bytes` at a multiple of `align` in the ring (bound); null when it cannot.
    void* Reserve(Ring& ring, std::size_t bytes, std::size_t align, std::size_t* offset);
    void Describe(VertexFormat format, Stream& stream, int stride);

    const GlFunctions& gl_;
    GlState& state_;
    Stream streams_[2];  // per VertexFormat
    Ring vertices_;
    Ring indices_;
    int wraps_ = 0;
    Kept kept_[GL_GEOMETRY_MAX];
    int keptCount_ = 0;
};
