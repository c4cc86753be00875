#pragma once

#include "core/types.h"

#include <QMatrix4x4>

namespace ovra {

/// A quad over the whole viewport, for showing a texture or running a pass over every pixel.
class FullScreenQuad
{
public:
    FullScreenQuad();

    /// Shows the texture of unit 0, placed by `matrix`.
    void draw(bool flipY = false);
    /// Draws with the caller's program, whose uniforms and textures are set.
    void draw(ShaderProgram* customProgram);

    QMatrix4x4 matrix;

private:
    GlFunctions* gl;
    ShaderProgramPtr program;
    MeshPtr quad;
};

/// A quad that shows the texture of unit 0 and always faces the camera. Before drawing, the
/// caller sets "u_worldMatrix", "u_viewMatrix" and "u_projMatrix" on its program.
class Billboard
{
public:
    /// The quad reaches `size` from its centre to each side.
    explicit Billboard(float size);

    void draw(GlFunctions* gl);

    const ShaderProgramPtr program;

private:
    MeshPtr mesh;
};

} // namespace ovra
