/*
 * Streams vertex and index data to OpenGL through two ring buffers and keeps static mesh data in
 * per-object buffers addressed by GeometryId. Draw checks a request and holds consecutive
 * non-indexed triangle fans so they merge into one indexed list; otherwise it flushes the held
 * fans and calls DrawNow, which copies indices and vertices into the rings and draws through one
 * vertex array per vertex format. Ring positions are byte counts that only grow: head is the next
 * write, lap is the position of offset 0 in the current pass, and writes may reach no further than
 * readable plus capacity. OnContextCreated must run before drawing and OnContextDestroying before
 * the context goes.
 */
#include "platform/sdl/gl_geometry.h"

#include <algorithm>
#include <cstring>

#include "platform/debug_output.h"
#include "platform/sdl/gl_convention.h"

namespace {

GLenum GlMode(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::PointList:
            return GL_POINTS;
        case PrimitiveType::LineList:
            return GL_LINES;
        case PrimitiveType::TriangleList:
            return GL_TRIANGLES;
        case PrimitiveType::TriangleFan:
            return GL_TRIANGLE_FAN;
    }
    // Reached only for values outside the enum.
    return GL_POINTS;
}

int FormatSize(VertexFormat format) {
    // The smallest stride Draw accepts for a format.
    return format == VertexFormat::Mesh ? static_cast<int>(sizeof(GfxMeshVertex))
                                        : static_cast<int>(sizeof(GfxScreenVertex));
}

// Buffer offsets are passed as pointer values, as OpenGL's buffer-relative calls take them.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

void GlGeometry::OnContextCreated() {
    // Strides are reset to 0 so Describe sets the attributes again on each new vertex array.
    for (Stream& stream : streams_) {
        gl_.GenVertexArrays(1, &stream.vertexArray);
        stream.stride = 0;
    }
    vertices_ = Ring{};
    vertices_.target = GL_ARRAY_BUFFER;
    vertices_.capacity = GL_VERTEX_RING_BYTES;
    indices_ = Ring{};
    indices_.target = GL_ELEMENT_ARRAY_BUFFER;
    indices_.capacity = GL_INDEX_RING_BYTES;
    Create(vertices_);
    // In the core profile an element buffer binds into the current vertex array, so streams_[0]'s
    // must be bound while Create binds the index ring; AttachIndexRing then attaches it to every
    // stream.
    state_.VertexArray(streams_[0].vertexArray);
    Create(indices_);
    AttachIndexRing();
    // Leaves no vertex array bound, so later element-buffer binds cannot land in a stream by
    // accident.
    state_.VertexArray(0);
    TraceGlErrors(gl_, "vertex stream set-up");
}

void GlGeometry::OnContextDestroying() {
    // Held fans are drawn while the rings still exist; everything is then deleted and reset, so a
    // later OnContextCreated starts from zero.
    Submit();
    state_.VertexArray(0);
    for (Kept& kept : kept_)
        if (kept.id != 0) Free(kept);
    for (Stream& stream : streams_) {
        if (stream.vertexArray != 0) gl_.DeleteVertexArrays(1, &stream.vertexArray);
        stream = Stream{};
    }
    Destroy(vertices_);
    Destroy(indices_);
}

// With BufferStorage, the ring is mapped once, persistently and coherently, and Reserve writes
// through ring.mapped. Otherwise, or when that mapping fails, it gets GL_STREAM_DRAW storage that
// Reserve maps for each write.
bool GlGeometry::Create(Ring& ring) {
    const auto size = static_cast<GLsizeiptr>(ring.capacity);
    gl_.GenBuffers(1, &ring.buffer);
    gl_.BindBuffer(ring.target, ring.buffer);
    ring.mapped = nullptr;
    if (gl_.BufferStorage != nullptr) {
        constexpr GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
        gl_.BufferStorage(ring.target, size, nullptr, flags);
        ring.mapped = static_cast<std::uint8_t*>(gl_.MapBufferRange(ring.target, 0, size, flags));
        if (ring.mapped != nullptr) return TraceGlErrors(gl_, "stream ring mapping");
        // Its storage cannot be given again: a buffer of the other kind takes its place.
        TraceGlErrors(gl_, "stream ring mapping");
        gl_.DeleteBuffers(1, &ring.buffer);
        gl_.GenBuffers(1, &ring.buffer);
        gl_.BindBuffer(ring.target, ring.buffer);
    }
    gl_.BufferData(ring.target, size, nullptr, GL_STREAM_DRAW);
    return TraceGlErrors(gl_, "stream ring set-up");
}

void GlGeometry::Destroy(Ring& ring) {
    // Deleting a buffer ends its mapping.
    if (ring.buffer != 0) gl_.DeleteBuffers(1, &ring.buffer);
    ring = Ring{};
}

// Element-buffer bindings belong to each vertex array, so the index ring must be bound in every
// stream after it is created or replaced; the last stream stays bound.
void GlGeometry::AttachIndexRing() {
    for (Stream& stream : streams_) {
        state_.VertexArray(stream.vertexArray);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.buffer);
    }
}

void GlGeometry::OnFrameDrawn() {
    // Bytes before the previous frame's end become writable and frameStart moves to head. Example:
    // head 1000 after frame 1 and 1800 after frame 2; after frame 2's call readable is at least
    // 1000, and frame 2's bytes stay protected until the next call.
    for (Ring* ring : {&vertices_, &indices_}) {
        ring->readable = std::max(ring->readable, ring->frameStart);
        ring->frameStart = ring->head;
    }
}

void GlGeometry::WaitForQueuedDraws() {
    // The fence covers every queued command; the first wait flushes, and a timeout simply waits
    // another second. Without a fence, Finish does the same.
    const GLsync queued = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (queued != nullptr) {
        constexpr GLuint64 SECOND_NS = 1000000000;
        while (gl_.ClientWaitSync(queued, GL_SYNC_FLUSH_COMMANDS_BIT, SECOND_NS) == GL_TIMEOUT_EXPIRED) {
        }
        gl_.DeleteSync(queued);
    } else {
        gl_.Finish();
    }
    // Once the GPU is idle nothing written is still read, so every byte up to head is free.
    for (Ring* ring : {&vertices_, &indices_}) ring->readable = ring->head;
    ++waits_;
}

bool GlGeometry::Grow(Ring& ring, std::size_t bytes) {
    // Doubles until the request fits: a ring of 1 MiB asked for 3 MiB becomes 4 MiB.
    std::size_t capacity = ring.capacity;
    while (capacity < bytes) capacity *= 2;
    // Draws still queued keep the old buffer; the new one starts empty.
    gl_.DeleteBuffers(1, &ring.buffer);
    // Saved because the reset below clears it; positions restart at 0 in the new buffer.
    const GLenum target = ring.target;
    ring = Ring{};
    ring.target = target;
    ring.capacity = capacity;
    const bool made = Create(ring);
    // A new index buffer must be attached in every vertex array again.
    if (target == GL_ELEMENT_ARRAY_BUFFER) {
        AttachIndexRing();
    } else {
        for (Stream& stream : streams_) stream.stride = 0;  // their attributes name the old buffer
    }
    ++wraps_;
    return made;
}

void GlGeometry::Describe(VertexFormat format, Stream& stream, int stride) {
    // A matching stride doubles as the mark that this stream's attributes already point at the
    // current vertex ring. Attributes take whatever buffer is bound to GL_ARRAY_BUFFER and the
    // current vertex array, so callers bind both first. GL_BGRA as the size makes OpenGL read the
    // four colour bytes in B, G, R, A order, normalised to 0..1.
    if (stream.stride == stride) return;
    const GLsizei s = stride;
    if (format == VertexFormat::Mesh) {
        gl_.VertexAttribPointer(GL_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, s, Offset(offsetof(GfxMeshVertex, x)));
        gl_.VertexAttribPointer(GL_ATTRIB_NORMAL, 3, GL_FLOAT, GL_FALSE, s, Offset(offsetof(GfxMeshVertex, nx)));
        gl_.VertexAttribPointer(GL_ATTRIB_COLOUR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s,
                                Offset(offsetof(GfxMeshVertex, colour)));
        gl_.VertexAttribPointer(GL_ATTRIB_TEXCOORD, 2, GL_FLOAT, GL_FALSE, s, Offset(offsetof(GfxMeshVertex, u)));
        gl_.EnableVertexAttribArray(GL_ATTRIB_NORMAL);
    } else {
        gl_.VertexAttribPointer(GL_ATTRIB_POSITION, 4, GL_FLOAT, GL_FALSE, s, Offset(offsetof(GfxScreenVertex, x)));
        gl_.VertexAttribPointer(GL_ATTRIB_COLOUR, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s,
                                Offset(offsetof(GfxScreenVertex, colour)));
        gl_.VertexAttribPointer(GL_ATTRIB_TEXCOORD, 2, GL_FLOAT, GL_FALSE, s, Offset(offsetof(GfxScreenVertex, u)));
    }
    gl_.EnableVertexAttribArray(GL_ATTRIB_POSITION);
    gl_.EnableVertexAttribArray(GL_ATTRIB_COLOUR);
    gl_.EnableVertexAttribArray(GL_ATTRIB_TEXCOORD);
    stream.stride = stride;
}

void* GlGeometry::Reserve(Ring& ring, std::size_t bytes, std::size_t align, std::size_t* offset) {
    // A request larger than the whole ring grows it first; Grow starts a new, empty buffer.
    if (bytes > ring.capacity && !Grow(ring, bytes)) return nullptr;
    std::uint64_t lap = ring.lap;
    // The offset of head in the current lap, rounded up to align. Example: capacity 1000, lap 0,
    // head 990, align 4 and 20 bytes give at 992, which overruns, so the write moves to offset 0
    // of the next lap at 1000.
    std::size_t at = (static_cast<std::size_t>(ring.head - lap) + align - 1) / align * align;
    if (at + bytes > ring.capacity) {
        lap += ring.capacity;
        at = 0;
    }
    // The bytes written over held places one capacity back: none of them may still be read.
    if (lap + at + bytes - ring.readable > ring.capacity) {
        WaitForQueuedDraws();
        lap = ring.head;
        at = 0;
    }
    if (lap != ring.lap) ++wraps_;
    ring.lap = lap;
    // The persistent mapping only needs an offset. Otherwise the range is mapped unsynchronized
    // and invalidated; the check above has ensured that no draw still reads those bytes.
    void* out = ring.mapped != nullptr
                    ? static_cast<void*>(ring.mapped + at)
                    : gl_.MapBufferRange(ring.target, static_cast<GLintptr>(at), static_cast<GLsizeiptr>(bytes),
                                         GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT);
    // On a failed mapping head is left unchanged, so nothing is reserved.
    if (out == nullptr) return nullptr;
    ring.head = lap + at + bytes;
    *offset = at;
    return out;
}

void GlGeometry::Written(Ring& ring) {
    // A mapping made for one write must be undone before the draw; the persistent mapping stays.
    if (ring.mapped == nullptr) gl_.UnmapBuffer(ring.target);
}

bool GlGeometry::Draw(VertexFormat format, PrimitiveType type, int count, const void* vertices, int vertexCount,
                      int stride, const std::uint16_t* indices) {
    // Refused: null vertices, strides below the format's size or above 1024, more vertices than
    // 16-bit indices reach, and non-indexed draws with fewer vertices than the primitives use.
    const int needed = PrimitiveVertexCount(type, count);
    const bool strideFits = stride >= FormatSize(format) && stride <= 1024;
    const bool countsFit =
        needed > 0 && vertexCount > 0 && vertexCount <= 65536 && (indices != nullptr || vertexCount >= needed);
    if (vertices == nullptr || !strideFits || !countsFit) {
        DebugPrintf("OpenGL: a draw of %d primitives over %d vertices (stride %d) was refused\n", count, vertexCount,
                    stride);
        return false;
    }
    // Only non-indexed fans are held; when Hold declines, the held run is drawn first, so draws
    // reach OpenGL in call order.
    if (type == PrimitiveType::TriangleFan && indices == nullptr && Hold(format, needed, vertices, stride)) return true;
    Submit();
    return DrawNow(format, type, count, vertices, vertexCount, stride, indices);
}

bool GlGeometry::Hold(VertexFormat format, int vertexCount, const void* vertices, int stride) {
    // A fan of n vertices becomes n - 2 triangles, or 3(n - 2) indices; fans of 4 and 5 vertices
    // hold 9 vertices and 6 + 9 = 15 indices.
    const std::size_t bytes = static_cast<std::size_t>(vertexCount) * static_cast<std::size_t>(stride);
    const int indices = 3 * (vertexCount - 2);
    // A run shares one format and stride; if this fan would break that or pass any of the three
    // held limits, the run is drawn first.
    if (held_.fans > 0 &&
        (held_.format != format || held_.stride != stride || held_.vertices + vertexCount > GL_HELD_VERTICES ||
         held_.indices + indices > GL_HELD_INDICES ||
         static_cast<std::size_t>(held_.vertices) * static_cast<std::size_t>(stride) + bytes > GL_HELD_BYTES))
        Submit();
    // A fan too big for the held arrays even alone is refused here and drawn directly by Draw.
    if (vertexCount > GL_HELD_VERTICES || indices > GL_HELD_INDICES || bytes > GL_HELD_BYTES) return false;
    if (held_.fans == 0) held_ = Held{format, stride, 0, 0, 0};
    std::memcpy(heldBytes_ + static_cast<std::size_t>(held_.vertices) * static_cast<std::size_t>(stride), vertices,
                bytes);
    // Triangle i of a fan is (0, i + 1, i + 2), as OpenGL makes it.
    const auto first = static_cast<std::uint16_t>(held_.vertices);
    std::uint16_t* out = heldIndices_ + held_.indices;
    for (int i = 0; i + 2 < vertexCount; ++i) {
        *out++ = first;
        *out++ = static_cast<std::uint16_t>(first + i + 1);
        *out++ = static_cast<std::uint16_t>(first + i + 2);
    }
    held_.vertices += vertexCount;
    held_.indices += indices;
    ++held_.fans;
    return true;
}

void GlGeometry::Submit() {
    if (held_.fans == 0) return;
    const Held run = held_;
    held_.fans = 0;  // given to OpenGL now: what the draw changes must not submit it again
    // A run of one fan is drawn as that fan without indices; a longer run as the merged triangle
    // list.
    if (run.fans == 1)
        DrawNow(run.format, PrimitiveType::TriangleFan, run.vertices - 2, heldBytes_, run.vertices, run.stride,
                nullptr);
    else
        DrawNow(run.format, PrimitiveType::TriangleList, run.indices / 3, heldBytes_, run.vertices, run.stride,
                heldIndices_);
}

bool GlGeometry::DrawNow(VertexFormat format, PrimitiveType type, int count, const void* vertices, int vertexCount,
                         int stride, const std::uint16_t* indices) {
    const int needed = PrimitiveVertexCount(type, count);
    Stream& stream = streams_[format == VertexFormat::Mesh ? 0 : 1];
    state_.VertexArray(stream.vertexArray);

    std::size_t indexOffset = 0;
    // Indices go into their ring first. Indexed draws copy all vertexCount vertices, non-indexed
    // ones only the needed count.
    if (indices != nullptr) {
        const std::size_t bytes = static_cast<std::size_t>(needed) * sizeof(std::uint16_t);
        auto* out = static_cast<std::uint16_t*>(Reserve(indices_, bytes, sizeof(std::uint16_t), &indexOffset));
        if (out == nullptr) {
            TraceGlErrors(gl_, "index stream");
            return false;
        }
        unsigned highest = 0;
        for (int i = 0; i < needed; ++i) {
            out[i] = indices[i];
            highest = highest > indices[i] ? highest : indices[i];
        }
        Written(indices_);
        state_.VertexArray(stream.vertexArray);  // a larger ring was attached through every stream
        // The highest index was gathered while copying; one at or beyond vertexCount refuses the
        // draw, and the first such index is reported.
        if (highest >= static_cast<unsigned>(vertexCount)) {
            int bad = 0;
            while (indices[bad] < vertexCount) ++bad;
            DebugPrintf("OpenGL: index %d of a draw is %u, beyond its %d vertices\n", bad, indices[bad], vertexCount);
            return false;
        }
    }

    const int drawn = indices != nullptr ? vertexCount : needed;
    const std::size_t bytes = static_cast<std::size_t>(drawn) * static_cast<std::size_t>(stride);
    std::size_t vertexOffset = 0;
    // Bound so a per-write mapping and Describe's attribute pointers both refer to the vertex
    // ring.
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertices_.buffer);
    // Aligning to the stride makes the offset a whole number of vertices, so first is exact:
    // offset 960 with stride 32 starts at vertex 30.
    void* out = Reserve(vertices_, bytes, static_cast<std::size_t>(stride), &vertexOffset);
    if (out == nullptr) {
        TraceGlErrors(gl_, "vertex stream");
        return false;
    }
    std::memcpy(out, vertices, bytes);
    Written(vertices_);
    Describe(format, stream, stride);
    const auto first = static_cast<GLint>(vertexOffset / static_cast<std::size_t>(stride));
    if (indices != nullptr)
        gl_.DrawElementsBaseVertex(GlMode(type), needed, GL_UNSIGNED_SHORT, Offset(indexOffset), first);
    else
        gl_.DrawArrays(GlMode(type), first, needed);
    ++drawCalls_;
    return TraceGlErrors(gl_, "draw");
}

namespace {
// Geometries made so far by every device of the program: ids stay distinct across devices too.
std::uint32_t gGeometriesMade = 0;
}  // namespace

GlGeometry::Kept* GlGeometry::Find(GeometryId geometry) {
    const auto id = static_cast<std::uint32_t>(geometry);
    if (id == 0) return nullptr;
    // The slot is (id - 1) % GL_GEOMETRY_MAX, and the stored id must also match, so an id whose
    // slot was freed and reused is rejected.
    Kept& kept = kept_[(id - 1) % GL_GEOMETRY_MAX];
    return kept.id == id ? &kept : nullptr;
}

void GlGeometry::Free(Kept& kept) {
    // Unbinds first so a deleted vertex array never stays current in the state.
    state_.VertexArray(0);
    gl_.DeleteVertexArrays(1, &kept.vertexArray);
    gl_.DeleteBuffers(1, &kept.vertices);
    gl_.DeleteBuffers(1, &kept.indices);
    kept = Kept{};
    --keptCount_;
}

GeometryId GlGeometry::Keep(const GfxMeshVertex* vertices, int vertexCount, const std::uint16_t* indices,
                            int indexCount) {
    // Rejects null data, empty counts, vertex counts 16-bit indices cannot reach and, below, any
    // index past the vertices.
    if (vertices == nullptr || indices == nullptr || vertexCount <= 0 || vertexCount > 65536 || indexCount <= 0) {
        DebugPrintf("OpenGL: geometry of %d vertices and %d indices was refused\n", vertexCount, indexCount);
        return GeometryId::None;
    }
    for (int i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            DebugPrintf("OpenGL: index %d of a geometry is %u, beyond its %d vertices\n", i, indices[i], vertexCount);
            return GeometryId::None;
        }
    }
    // Takes the first free slot by a linear scan.
    int slot = 0;
    while (slot < GL_GEOMETRY_MAX && kept_[slot].id != 0) ++slot;
    if (slot == GL_GEOMETRY_MAX) {
        DebugPrintf("OpenGL: no room for more than %d kept geometries\n", GL_GEOMETRY_MAX);
        return GeometryId::None;
    }
    Kept& kept = kept_[slot];
    gl_.GenVertexArrays(1, &kept.vertexArray);
    gl_.GenBuffers(1, &kept.vertices);
    gl_.GenBuffers(1, &kept.indices);
    // Binding the new vertex array first makes the element buffer and attribute pointers belong to
    // it, not to a stream.
    state_.VertexArray(kept.vertexArray);
    gl_.BindBuffer(GL_ARRAY_BUFFER, kept.vertices);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(static_cast<std::size_t>(vertexCount) * sizeof(GfxMeshVertex)),
                   vertices, GL_STATIC_DRAW);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, kept.indices);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(static_cast<std::size_t>(indexCount) * sizeof(std::uint16_t)), indices,
                   GL_STATIC_DRAW);
    // A new Stream has stride 0, so Describe always sets the attributes for the new vertex array.
    Stream stream;
    Describe(VertexFormat::Mesh, stream, static_cast<int>(sizeof(GfxMeshVertex)));
    // The streams' vertex arrays read the vertex ring, as they expect.
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertices_.buffer);
    kept.indexCount = indexCount;
    // The count is reduced modulo UINT32_MAX / GL_GEOMETRY_MAX, multiplied by GL_GEOMETRY_MAX and
    // the 1-based slot added, so id - 1 yields the slot. With 4 slots, the third geometry made, in
    // slot 1, gets 3 * 4 + 1 + 1 = 14, and (14 - 1) % 4 = 1.
    kept.id = ++gGeometriesMade % (UINT32_MAX / GL_GEOMETRY_MAX) * GL_GEOMETRY_MAX + static_cast<std::uint32_t>(slot) + 1;
    // Counted before the error check so Free's decrement balances it.
    ++keptCount_;
    if (!TraceGlErrors(gl_, "geometry upload")) {
        Free(kept);
        return GeometryId::None;
    }
    return static_cast<GeometryId>(kept.id);
}

void GlGeometry::Release(GeometryId geometry) {
    // Unknown and stale ids are ignored.
    if (Kept* kept = Find(geometry)) Free(*kept);
}

bool GlGeometry::DrawKept(PrimitiveType type, GeometryId geometry, int firstIndex, int count) {
    Kept* kept = Find(geometry);
    const int needed = PrimitiveVertexCount(type, count);
    // The needed indices from firstIndex must lie within the kept index count.
    if (kept == nullptr || firstIndex < 0 || needed <= 0 || needed > kept->indexCount - firstIndex) {
        DebugPrintf("OpenGL: a draw of %d primitives from kept geometry %u at index %d was refused\n", count,
                    static_cast<unsigned>(geometry), firstIndex);
        return false;
    }
    // Held fans are drawn first to keep call order.
    Submit();
    state_.VertexArray(kept->vertexArray);
    // The offset is in bytes into the kept element buffer.
    gl_.DrawElements(GlMode(type), needed, GL_UNSIGNED_SHORT,
                     Offset(static_cast<std::size_t>(firstIndex) * sizeof(std::uint16_t)));
    ++drawCalls_;
    return TraceGlErrors(gl_, "draw");
}
