/*
 * Uploads a mesh's world matrix and bones as uniforms, and reverses OpenGL's front-face winding
 * for as long as a guard built from a mirroring matrix lives.
 */
#include "render/meshpose.h"

#include "animation/skeleton.h"
#include "graphics/mesh.h"
#include "graphics/shaderprogram.h"

#include <QOpenGLFunctions_3_2_Core>

namespace ovra {

void sendMeshPose(ShaderProgram& program, const Mesh& mesh, const QMatrix4x4& worldMatrix)
{
    static const Uniform world("u_worldMatrix");
    static const Uniform boneCount("u_boneCount");

    program.set(world, worldMatrix);
    // The count keeps a mesh from reading the bones that another has left in the program.
    program.set(boneCount, mesh.hasSkeleton() ? mesh.getSkeleton()->boneTransforms.size() : 0);
    if (mesh.hasSkeleton())
        program.setBones(*mesh.getSkeleton());
}

FrontFaceOf::FrontFaceOf(GlFunctions* gl, const QMatrix4x4& worldMatrix) : gl(gl)
{
    const auto axis = [&](int i) { return worldMatrix.column(i).toVector3D(); };
    // This triple product is the determinant of the matrix's 3x3 part. A scale of (-1, 1, 1) gives
    // -1 and goes on to the flip.
    if (QVector3D::dotProduct(axis(0), QVector3D::crossProduct(axis(1), axis(2))) >= 0)
        return;
    gl->glGetIntegerv(GL_FRONT_FACE, &previous);
    gl->glFrontFace(previous == GL_CW ? GL_CCW : GL_CW);
}

FrontFaceOf::~FrontFaceOf()
{
    // Still zero if the constructor returned early, as neither winding constant is zero.
    if (previous)
        gl->glFrontFace(GLenum(previous));
}

} // namespace ovra
