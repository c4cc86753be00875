#pragma once

#include "graphics/gpucontext.h"
#include "graphics/vertexlayout.h"

namespace ovra {

/// An array buffer together with the layout of its vertices.
class VertexBuffer
{
public:
    explicit VertexBuffer(VertexLayout layout);

    /// Replaces the whole content.
    void setData(const void* data, int size, GLenum usage = GL_STATIC_DRAW);

    /// Points the bound vertex array at this buffer.
    void bind() const;
    void unbind() const;

private:
    GlFunctions* gl = currentGl();
    GpuObject buffer{GpuObjectKind::Buffer};
    VertexLayout layout;
};

} // namespace ovra
