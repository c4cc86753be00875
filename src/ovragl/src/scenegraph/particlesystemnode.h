#pragma once

#include "graphics/particlerenderer.h"
#include "render/renderitem.h"
#include "scenegraph/scenenode.h"

namespace ovra {

/// Emits particles along its +Y axis, from the surface of an ellipsoid with its scale as radii.
class ParticleSystemNode : public SceneNode
{
public:
    /// No rate, however absurd, keeps more than this many alive. A scene's emitters share them.
    static constexpr size_t maxParticles = 200'000;

    ParticleSystemNode();
    static ParticleSystemNodePtr create() { return ParticleSystemNodePtr::create(); }

    /// True for additive blending, false for alpha blending.
    bool getBlendMode() const { return renderer.additive; }
    void setBlendMode(bool additive) { renderer.additive = additive; }

    void update(float dt) override;
    /// Spawns the particles that are due in dt seconds.
    void emitParticles(float dt);
    void spawnParticle();
    /// In the order they were spawned.
    const std::vector<Particle>& getParticles() const { return particles; }

    void submitRenderItems() override;
    const RenderItem* getRenderItem() const override { return &renderItem; }
    void renderParticles(const RenderData& renderData, ShaderProgram* program);

    /// Anywhere in base +- range.
    static float randomInRange(float base, float range);
    static QVector3D randomPointOnSphere();
    /// In degrees; 0 without randomRotation.
    float randomAngle() const;

    Texture2DPtr texture;
    float particlesPerSecond = 24;
    /// The factor on gravity.
    float gravityComplement = 0;
    bool randomRotation = true;
    /// Whether particles shrink as they age or, with dissipateInv, grow from nothing.
    bool dissipate = true;
    bool dissipateInv = false;

    // What a new particle starts with: a mean, and how far it may stray from it either way.
    float speed = 12;
    float speedVariance = 0;
    float lifeLength = 1;
    float lifeVariance = 0;
    float particleScale = 1;
    float scaleVariance = 0;

    // Each variance as a share of its mean, for an editor to show.
    float speedFactor = 0;
    float lifeFactor = 0;
    float scaleFactor = 0;

private:
    void advance(Particle& particle, float dt) const;

    std::vector<Particle> particles;
    ParticleRenderer renderer;
    RenderItem renderItem;
};

} // namespace ovra
