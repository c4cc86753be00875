/*
 * Describes interleaved vertices attribute by attribute and hands that description to OpenGL.
 * Attributes lie in memory in the order they were added, without gaps, so the vertex data must be
 * packed the same way.
 */
#include "graphics/vertexlayout.h"

#include <QOpenGLFunctions_3_2_Core>

namespace ovra {

VertexLayout VertexLayout::textured()
{
    return VertexLayout()
        .addFloats(VertexAttribLocation::a_pos, 3)
        .addFloats(VertexAttribLocation::a_texCoord, 2);
}

VertexLayout& VertexLayout::addAttrib(VertexAttribLocation location, GLenum type, int count,
                                      int size)
{
    attribs.append({location, type, count, size});
    // Ends as the size of a whole vertex: 12 + 8 = 20 bytes for textured.
    stride += size;
    return *this;
}

VertexLayout& VertexLayout::addFloats(VertexAttribLocation location, int count)
{
    return addAttrib(location, GL_FLOAT, count, count * int(sizeof(float)));
}

void VertexLayout::bind(GlFunctions* gl) const
{
    // Where the attribute starts within a vertex: for textured, 0 for the position and 12 for the
    // texture coordinates.
    quintptr offset = 0;
    for (const VertexAttrib& attrib : attribs) {
        gl->glVertexAttribPointer(GLuint(attrib.location), attrib.count, attrib.type, GL_FALSE,
                                  stride, reinterpret_cast<const void*>(offset));
        gl->glEnableVertexAttribArray(GLuint(attrib.location));
        offset += attrib.size;
    }
}

void VertexLayout::unbind(GlFunctions* gl) const
{
    for (const VertexAttrib& attrib : attribs)
        gl->glDisableVertexAttribArray(GLuint(attrib.location));
}

} // namespace ovra
