#include "render/meshpose.h"

#include "animation/skeleton.h"
#include "graphics/mesh.h"
#include "graphics/shaderprogram.h"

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

} // namespace ovra
