#pragma once

#include "core/types.h"

#include <QVector>
#include <qopengl.h>

namespace ovra {

/// Where every mesh puts, and every shader finds, the vertex input of that name.
enum class VertexAttribLocation {
    a_pos = 0,
    a_color = 1,
    a_texCoord = 2,
    a_texCoord1 = 3,
    a_texCoord2 = 4,
    a_texCoord3 = 5,
    a_normal = 6,
    a_tangent = 7,
    a_boneIndices = 9,
    a_boneWeights = 10,
};

struct VertexAttrib
{
    VertexAttribLocation location;
    GLenum type;
    int count;
    /// In bytes, all components together.
    int size;
};

/// The attributes of one interleaved vertex, in order.
class VertexLayout
{
public:
    /// A position followed by two texture coordinates.
    static VertexLayout textured();

    VertexLayout& addAttrib(VertexAttribLocation location, GLenum type, int count, int size);
    VertexLayout& addFloats(VertexAttribLocation location, int count);

    int getStride() const { return stride; }

    /// Points the bound vertex array at the bound array buffer.
    void bind(GlFunctions* gl) const;
    void unbind(GlFunctions* gl) const;

private:
    QVector<VertexAttrib> attribs;
    int stride = 0;
};

} // namespace ovra
