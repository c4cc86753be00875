/*
 * Draws particles as textured or plain quads that face the camera, all in one indexed draw call.
 * For each call, render has buildQuads work out the corners on the CPU, uploads them, and has
 * reserveIndices grow the index buffer if needed. How many quads are drawn is limited by
 * renderData.particleLayersLeft, a budget that every render with the same renderData draws down.
 */
#include "graphics/particlerenderer.h"

#include "graphics/shaderprogram.h"
#include "graphics/texture2d.h"
#include "render/renderdata.h"

#include <QVector2D>
#include <QtMath>

namespace ovra {
namespace {

// Corners come as top left, bottom left, top right, bottom right, so the two triangles share the
// edge 1-2 and wind the same way.
constexpr GLuint verticesPerQuad = 4;
constexpr GLuint quadIndices[] = {0, 1, 2, 2, 1, 3};

/// About how much of the view the particle's quad covers, from 0 to 1.
float coverageOf(const Particle& particle, const QMatrix4x4& viewProjection, const QVector2D& zoom)
{
    // A centre behind the camera costs nothing, though its quad is still built.
    const QVector4D center = viewProjection * QVector4D(particle.position, 1);
    if (!(center.w() > 0))
        return 0;
    // The view spans -w to w in clip space. With w 10, middle 0 and reach 5, the overlap is 10 of
    // 20, so 0.5. The particle's rotation is left out.
    const auto share = [&](float middle, float zoom) {
        const float reach = std::abs(particle.scale * zoom);
        const float inView =
            std::min(center.w(), middle + reach) - std::max(-center.w(), middle - reach);
        return std::max(0.0f, inView / center.w() / 2);
    };
    return share(center.x(), zoom.x()) * share(center.y(), zoom.y());
}

} // namespace

ShaderProgramPtr ParticleRenderer::loadProgram()
{
    return loadShaderProgram(":/shaders/particle.vert", ":/shaders/particle.frag");
}

ParticleRenderer::ParticleRenderer()
{
    gl->glBindVertexArray(vao.id());
    vertexBuffer.bind();
    // The vertex array records this binding, so it must be bound first.
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.id());
    gl->glBindVertexArray(0);
}

void ParticleRenderer::render(ShaderProgram* program, const RenderData& renderData,
                              const std::vector<Particle>& particles)
{
    if (particles.empty() || !program->use())
        return;
    program->set("projectionMatrix", renderData.projMatrix);
    program->set("modelViewMatrix", renderData.viewMatrix);
    program->set("useTexture", !texture.isNull());
    if (texture)
        texture->bind(0);

    buildQuads(renderData, particles);
    // May be fewer than the particles, as buildQuads can stop early.
    const size_t quadCount = vertices.size() / verticesPerQuad;
    vertexBuffer.setData(vertices.data(), int(vertices.size() * sizeof(Vertex)), GL_STREAM_DRAW);

    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // Particles don't write depth, so that they can't hide one another.
    gl->glDepthMask(GL_FALSE);

    gl->glBindVertexArray(vao.id());
    // Needs the vertex array bound, as it fills whichever index buffer is current.
    reserveIndices(quadCount);
    gl->glDrawElements(GL_TRIANGLES, GLsizei(quadCount * std::size(quadIndices)), GL_UNSIGNED_INT,
                       nullptr);
    gl->glBindVertexArray(0);

    gl->glDepthMask(GL_TRUE);
    gl->glDisable(GL_BLEND);
}

void ParticleRenderer::buildQuads(const RenderData& renderData,
                                  const std::vector<Particle>& particles)
{
    const QMatrix4x4& viewMatrix = renderData.viewMatrix;
    const QMatrix4x4 viewProjection = renderData.projMatrix * viewMatrix;
    const QVector2D zoom(renderData.projMatrix(0, 0), renderData.projMatrix(1, 1));
    // The view matrix's rows hold the camera's axes in world space.
    const QVector3D cameraRight = viewMatrix.row(0).toVector3D();
    const QVector3D cameraUp = viewMatrix.row(1).toVector3D();

    vertices.clear();
    for (const Particle& particle : particles) {
        // With 0.5 left and two particles of 0.3, the second brings it to -0.1 and isn't drawn,
        // nor is any after it.
        renderData.particleLayersLeft -= coverageOf(particle, viewProjection, zoom);
        if (renderData.particleLayersLeft < 0)
            break;

        const float angle = qDegreesToRadians(particle.rotation);
        const float cos = std::cos(angle) * particle.scale;
        const float sin = std::sin(angle) * particle.scale;
        const QVector3D right = cameraRight * cos + cameraUp * sin;
        const QVector3D up = cameraUp * cos - cameraRight * sin;

        vertices.push_back({particle.position - right + up, 0, 1});
        vertices.push_back({particle.position - right - up, 0, 0});
        vertices.push_back({particle.position + right + up, 1, 1});
        vertices.push_back({particle.position + right - up, 1, 0});
    }
}

void ParticleRenderer::reserveIndices(size_t quadCount)
{
    if (quadCount <= indexedQuads)
        return;
    // Room for twice the need: 100 quads reserve 200, and the next refill comes only above that.
    indexedQuads = quadCount * 2;

    std::vector<GLuint> indices;
    indices.reserve(indexedQuads * std::size(quadIndices));
    for (GLuint quad = 0; quad < indexedQuads; ++quad) {
        // Quad 2 gets 8, 9, 10, 10, 9, 11.
        for (const GLuint corner : quadIndices)
            indices.push_back(quad * verticesPerQuad + corner);
    }
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(),
                     GL_STATIC_DRAW);
}

} // namespace ovra
