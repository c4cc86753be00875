#pragma once

#include "core/types.h"

#include <qopengl.h>

class QMatrix4x4;

namespace ovra {

/// Sends where a mesh stands, and how its bones do, to the program in use.
void sendMeshPose(ShaderProgram& program, const Mesh& mesh, const QMatrix4x4& worldMatrix);

/// A mirroring world matrix turns a mesh's winding around, so that culling would keep its inside.
/// While this lives, a mesh drawn with that matrix keeps the faces that it has unmirrored.
class FrontFaceOf
{
public:
    FrontFaceOf(GlFunctions* gl, const QMatrix4x4& worldMatrix);
    ~FrontFaceOf();
    Q_DISABLE_COPY_MOVE(FrontFaceOf)

private:
    GlFunctions* gl;
    GLint previous = 0;
};

} // namespace ovra
