/*
 * Draws textured quads from six vertices that reach a given distance from the centre.
 * FullScreenQuad uses its own program and matrix or else the caller's program, while Billboard
 * draws with its own program and leaves the uniforms to the caller.
 */
#include "graphics/quads.h"

#include "graphics/mesh.h"
#include "graphics/shaderprogram.h"

namespace ovra {
namespace {

MeshPtr createQuad(float halfSize)
{
    const float s = halfSize;
    // Each row holds x, y, z, u, v. Both triangles run counter-clockwise seen from +z, and v grows
    // with y.
    const float vertices[][5] = {
        {-s, -s, 0, 0, 0}, {s, -s, 0, 1, 0}, {-s, s, 0, 0, 1},
        {-s, s, 0, 0, 1},  {s, -s, 0, 1, 0}, {s, s, 0, 1, 1},
    };
    return Mesh::create(vertices, sizeof vertices, std::size(vertices), VertexLayout::textured());
}

} // namespace

FullScreenQuad::FullScreenQuad()
    : gl(currentGl()), program(loadShaderProgram(":assets/shaders/fullscreen.vert",
                                                 ":assets/shaders/fullscreen.frag")),
      quad(createQuad(1))
{}

void FullScreenQuad::draw(bool flipY)
{
    program->use();
    program->set("flipY", flipY);
    program->set("matrix", matrix);
    quad->draw(gl);
}

void FullScreenQuad::draw(ShaderProgram* customProgram)
{
    // Neither matrix nor flipY is passed to this program.
    quad->draw(gl, customProgram);
}

Billboard::Billboard(float size)
    : program(
        loadShaderProgram(":assets/shaders/billboard.vert", ":assets/shaders/billboard.frag")),
      mesh(createQuad(size))
{}

void Billboard::draw(GlFunctions* gl)
{
    mesh->draw(gl, program.data());
}

} // namespace ovra
