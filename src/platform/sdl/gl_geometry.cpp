#include "platform/sdl/gl_geometry.h"

#include <cstddef>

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
    return GL_POINTS;
}

int FormatSize(VertexFormat format) {
    return format == VertexFormat::Mesh ? static_cast<int>(sizeof(GfxMeshVertex))
                                        : static_cast<int>(sizeof(GfxScreenVertex));
}

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

void GlGeometry::OnContextCreated() {
    for (Stream& stream : streams_) {
        gl_.GenVertexArrays(1, &stream.vertexArray);
        gl_.GenBuffers(1, &stream.vertexBuffer);
        gl_.GenBuffers(1, &stream.indexBuffer);
        stream.stride = 0;
        state_.VertexArray(stream.vertexArray);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.indexBuffer);
    }
    state_.VertexArray(0);
    TraceGlErrors(gl_, "vertex stream set-up");
}

void GlGeometry::OnContextDestroying() {
    state_.VertexArray(0);
    for (Stream& stream : streams_) {
        if (stream.vertexArray != 0) gl_.DeleteVertexArrays(1, &stream.vertexArray);
        if (stream.vertexBuffer != 0) gl_.DeleteBuffers(1, &stream.vertexBuffer);
        if (stream.indexBuffer != 0) gl_.DeleteBuffers(1, &stream.indexBuffer);
        stream = Stream{};
    }
}

void GlGeometry::Describe(VertexFormat format, Stream& stream, int stride) {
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

bool GlGeometry::Draw(VertexFormat format, PrimitiveType type, int count, const void* vertices, int vertexCount,
                      int stride, const std::uint16_t* indices) {
    const int needed = PrimitiveVertexCount(type, count);
    const bool strideFits = stride >= FormatSize(format) && stride <= 1024;
    const bool countsFit =
        needed > 0 && vertexCount > 0 && vertexCount <= 65536 && (indices != nullptr || vertexCount >= needed);
    if (vertices == nullptr || !strideFits || !countsFit) {
        DebugPrintf("OpenGL: a draw of %d primitives over %d vertices (stride %d) was refused\n", count, vertexCount,
                    stride);
        return false;
    }
    if (indices != nullptr) {
        for (int i = 0; i < needed; ++i) {
            if (indices[i] >= vertexCount) {
                DebugPrintf("OpenGL: index %d of a draw is %u, beyond its %d vertices\n", i, indices[i], vertexCount);
                return false;
            }
        }
    }
    Stream& stream = streams_[format == VertexFormat::Mesh ? 0 : 1];
    const int drawn = indices != nullptr ? vertexCount : needed;
    state_.VertexArray(stream.vertexArray);
    gl_.BindBuffer(GL_ARRAY_BUFFER, stream.vertexBuffer);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawn) * stride, vertices, GL_STREAM_DRAW);
    Describe(format, stream, stride);
    if (indices != nullptr) {
        gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(needed) * 2, indices, GL_STREAM_DRAW);
        gl_.DrawElements(GlMode(type), needed, GL_UNSIGNED_SHORT, nullptr);
    } else {
        gl_.DrawArrays(GlMode(type), 0, needed);
    }
    return TraceGlErrors(gl_, "draw");
}
