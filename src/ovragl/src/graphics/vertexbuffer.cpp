/*
 * Uploads vertices to an array buffer and attaches them to the bound vertex array as the layout
 * describes.
 */
#include "graphics/vertexbuffer.h"

namespace ovra {

VertexBuffer::VertexBuffer(VertexLayout layout) : layout(std::move(layout)) {}

void VertexBuffer::setData(const void* data, int size, GLenum usage)
{
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    gl->glBufferData(GL_ARRAY_BUFFER, size, data, usage);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexBuffer::bind() const
{
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    layout.bind(gl);
    // The attributes have recorded the buffer by now, so drawing doesn't need this binding.
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void VertexBuffer::unbind() const
{
    layout.unbind(gl);
}

} // namespace ovra
