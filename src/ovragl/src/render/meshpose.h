#pragma once

#include "core/types.h"

class QMatrix4x4;

namespace ovra {

/// Sends where a mesh stands, and how its bones do, to the program in use.
void sendMeshPose(ShaderProgram& program, const Mesh& mesh, const QMatrix4x4& worldMatrix);

} // namespace ovra
