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
// The software driver's cost grows with the number of draw calls (each one shades its vertices
// into memory it allocates for that call), and the game draws its screen quads one fan at a
// time. So fans drawn one after another with nothing changed in between are held back here and
// given to OpenGL as one list of triangles, each fan's triangles in the order OpenGL makes them of
// a fan; a lone fan is drawn as the fan it is. The run is given to OpenGL (`Submit`) before
// anything else reaches it: through the state's setters, which submit before they change
// anything, through every other draw here, and through `GlState::Settle` wherever the device
// reaches OpenGL another way.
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

// The game's largest frame streams 0.9 MB of vertices and 150 KB of indices (a busy scene about
// 60 KB and 12 KB): each ring holds it beside the frame before it, so that no frame waits. The
// driver clears the rings' memory when they are made, on the way to the first frame.
constexpr std::size_t GL_VERTEX_RING_BYTES = std::size_t{2} << 20;
constexpr std::size_t GL_INDEX_RING_BYTES = std::size_t{512} << 10;
constexpr int GL_GEOMETRY_MAX = 1024;  // geometries kept at once
constexpr int GL_HELD_VERTICES = 2048;  // vertices of the fans held back as one list
constexpr std::size_t GL_HELD_BYTES = std::size_t{64} << 10;  // their bytes
constexpr int GL_HELD_INDICES = 3 * GL_HELD_VERTICES;          // a fan's triangles take 3 (n - 2) indices
static_assert(GL_HELD_VERTICES <= 65536, "held vertices are numbered by 16-bit indices");
static_assert(GL_HELD_BYTES >= 4 * 1024, "a quad of the largest stride a draw may have fits");

class GlGeometry : public GlHeldWork {
public:
    GlGeometry(const GlFunctions& gl, GlState& state) : gl_(gl), state_(state) { state_.HoldWith(this); }
    ~GlGeometry() { state_.HoldWith(nullptr); }
    GlGeometry(const GlGeometry&) = delete;
    GlGeometry& operator=(const GlGeometry&) = delete;

    void OnContextCreated();
    void OnContextDestroying();

    // `indices` null: `count` primitives of the vertices in order (`vertexCount` of them must be
    // given). Otherwise `count` primitives of indices into `vertexCount` vertices. False (traced)
    // when a count, the stride or an index does not fit. A fan without indices may be held back
    // (see above).
    bool Draw(VertexFormat format, PrimitiveType type, int count, const void* vertices, int vertexCount, int stride,
              const std::uint16_t* indices);
    // Gives OpenGL the fans held back, if any.
    void Submit() override;
    bool holding() const { return held_.fans > 0; }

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
    // Bytes the vertex and the index ring have taken since they were made, alignment and the
    // skipped ends of laps included (for benchmarks sizing the rings).
    std::uint64_t vertexBytes() const { return vertices_.head; }
    std::uint64_t indexBytes() const { return indices_.head; }
    // Whether the rings are mapped for good (for tests).
    bool persistent() const { return vertices_.mapped != nullptr; }
    // Geometries kept now (for tests).
    int kept() const { return keptCount_; }
    // Draw calls given to OpenGL so far (for tests and benchmarks).
    long drawCalls() const { return drawCalls_; }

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

    // Fans held back: their vertices one after another, and the triangles of each.
    struct Held {
        VertexFormat format = VertexFormat::Mesh;
        int stride = 0;
        int fans = 0;
        int vertices = 0;
        int indices = 0;
    };

    // Holds the fan back when it fits (submitting the run first when it cannot join it).
    bool Hold(VertexFormat format, int vertexCount, const void* vertices, int stride);
    // The draw given to OpenGL now.
    bool DrawNow(VertexFormat format, PrimitiveType type, int count, const void* vertices, int vertexCount, int stride,
                 const std::uint16_t* indices);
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
    Held held_;
    alignas(16) std::uint8_t heldBytes_[GL_HELD_BYTES];
    std::uint16_t heldIndices_[GL_HELD_INDICES];
    long drawCalls_ = 0;
};
