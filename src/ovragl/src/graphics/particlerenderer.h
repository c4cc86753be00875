#pragma once

#include "graphics/particle.h"
#include "graphics/vertexbuffer.h"

namespace ovra {

struct RenderData;

/// Draws particles as textured quads that face the camera, all in one call.
class ParticleRenderer
{
public:
    /// The program that render expects.
    static ShaderProgramPtr loadProgram();

    ParticleRenderer();

    /// Leaves blending off and depth writes on, and changes the blend factors behind the render
    /// device's back. Without a texture the quads are plain white.
    void render(ShaderProgram* program, const RenderData& renderData,
                const std::vector<Particle>& particles);

    bool additive = true;
    Texture2DPtr texture;

private:
    struct Vertex
    {
        QVector3D position;
        float u;
        float v;
    };

    void buildQuads(const RenderData& renderData, const std::vector<Particle>& particles);
    void reserveIndices(size_t quadCount);

    GlFunctions* gl = currentGl();
    GpuObject vao{GpuObjectKind::VertexArray};
    VertexBuffer vertexBuffer{VertexLayout::textured()};
    GpuObject indexBuffer{GpuObjectKind::Buffer};
    size_t indexedQuads = 0;
    std::vector<Vertex> vertices;
};

} // namespace ovra
