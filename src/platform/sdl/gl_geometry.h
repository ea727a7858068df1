// Primitives drawn from the caller's memory, streamed through two rings (vertices, indices) made
// once with the context: each draw's vertices (and indices) are written behind the previous
// draw's, and at the ring's end writing goes on at its front. Where the context can
// (GL_ARB_buffer_storage), each ring is mapped once for good and written straight through that
// mapping, so a draw makes no call into the driver to reach its memory; elsewhere each draw maps
// its range without waiting. Nothing written may land on what queued draws may still read: the
// device tells the rings at each present that every frame before the one just presented is
// drawn (it waits for that at the present), so the space of the older frames is free again. A
// frame that would fill a ring by itself waits for the driver to draw what is queued before
// starting again at the front (the rings are sized so that the game's frames never do); a draw
// larger than a ring makes the ring larger. Both vertex formats share the rings, each through its
// own vertex array. Counts are checked against what the caller gave before anything is read,
// and indices while they are copied: a draw with an index beyond its vertices is refused.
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

    // After a present: every frame before the one just presented has been drawn.
    void OnFrameDrawn();

    // Times a ring reached its end and started again at its front, and times that had to wait
    // for queued draws first (for tests).
    int wraps() const { return wraps_; }
    int waits() const { return waits_; }
    // Whether the rings are mapped for good (for tests).
    bool persistent() const { return vertices_.mapped != nullptr; }
    // Geometries kept now (for tests).
    int kept() const { return keptCount_; }

private:
    // Places in a ring are counted in bytes written since it was made (its offset is the place
    // less the starts of the laps before it), so that what may still be read is one range.
    struct Ring {
        GLuint buffer = 0;
        GLenum target = 0;
        std::size_t capacity = 0;
        std::uint8_t* mapped = nullptr;  // the whole buffer, mapped for good; null: mapped per draw
        std::uint64_t lap = 0;           // the place of the buffer's front in this lap
        std::uint64_t head = 0;          // where the next write goes
        std::uint64_t frameStart = 0;    // where the frame being built began
        std::uint64_t readable = 0;      // queued draws may read from here on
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
    // Makes the ring's buffer (bound) of its capacity, mapped for good where the context can.
    bool Create(Ring& ring);
    void Destroy(Ring& ring);
    // Binds the index ring in each stream's vertex array (which stays bound).
    void AttachIndexRing();
    // Room for `bytes` at a multiple of `align` in the ring (bound), to be written before `Written`;
    // null when it cannot be had.
    void* Reserve(Ring& ring, std::size_t bytes, std::size_t align, std::size_t* offset);
    void Written(Ring& ring);
    // Waits until the driver has drawn everything queued: then the whole ring is free.
    void WaitForQueuedDraws();
    // Makes the ring at least `bytes` large, its old buffer left to the draws that read it.
    bool Grow(Ring& ring, std::size_t bytes);
    void Describe(VertexFormat format, Stream& stream, int stride);

    const GlFunctions& gl_;
    GlState& state_;
    Stream streams_[2];  // per VertexFormat
    Ring vertices_;
    Ring indices_;
    int wraps_ = 0;
    int waits_ = 0;
    Kept kept_[GL_GEOMETRY_MAX];
    int keptCount_ = 0;
};
