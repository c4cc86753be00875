#include "graphics/particlerenderer.h"

#include "graphics/shaderprogram.h"
#include "graphics/texture2d.h"
#include "render/renderdata.h"

#include <QtMath>

namespace ovra {
namespace {

constexpr GLuint verticesPerQuad = 4;
constexpr GLuint quadIndices[] = {0, 1, 2, 2, 1, 3};

} // namespace

ShaderProgramPtr ParticleRenderer::loadProgram()
{
    return loadShaderProgram(":/shaders/particle.vert", ":/shaders/particle.frag");
}

ParticleRenderer::ParticleRenderer()
{
    gl->glBindVertexArray(vao.id());
    vertexBuffer.bind();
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

    buildQuads(renderData.viewMatrix, particles);
    vertexBuffer.setData(vertices.data(), int(vertices.size() * sizeof(Vertex)), GL_STREAM_DRAW);

    gl->glEnable(GL_BLEND);
    gl->glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    gl->glDepthMask(GL_FALSE);

    gl->glBindVertexArray(vao.id());
    reserveIndices(particles.size());
    gl->glDrawElements(GL_TRIANGLES, GLsizei(particles.size() * std::size(quadIndices)),
                       GL_UNSIGNED_INT, nullptr);
    gl->glBindVertexArray(0);

    gl->glDepthMask(GL_TRUE);
    gl->glDisable(GL_BLEND);
}

void ParticleRenderer::buildQuads(const QMatrix4x4& viewMatrix,
                                  const std::vector<Particle>& particles)
{
    const QVector3D cameraRight = viewMatrix.row(0).toVector3D();
    const QVector3D cameraUp = viewMatrix.row(1).toVector3D();

    vertices.clear();
    for (const Particle& particle : particles) {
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
    indexedQuads = quadCount * 2;

    std::vector<GLuint> indices;
    indices.reserve(indexedQuads * std::size(quadIndices));
    for (GLuint quad = 0; quad < indexedQuads; ++quad) {
        for (const GLuint corner : quadIndices)
            indices.push_back(quad * verticesPerQuad + corner);
    }
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(),
                     GL_STATIC_DRAW);
}

} // namespace ovra
