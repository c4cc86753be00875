/*
 * Runs one particle emitter: each frame it spawns what is due, moves and ages the particles, drops
 * the expired ones, and offers the scene one transparent render item for them all. The world
 * matrix is rebuilt first, since new particles take their place and direction from it. Positions
 * and velocities are set in world space, so moving the node later affects only particles still to
 * be spawned.
 */
#include "scenegraph/particlesystemnode.h"

#include "graphics/texture2d.h"
#include "scenegraph/scene.h"

#include <QtMath>

#include <cstdlib>

namespace ovra {
namespace {

/// From 0 to 1.
float randomUnit()
{
    return float(double(std::rand()) / RAND_MAX);
}

} // namespace

ParticleSystemNode::ParticleSystemNode()
    : SceneNode(SceneNodeType::ParticleSystem),
      texture(Texture2D::loadShared(":assets/textures/default_particle.jpg"))
{
    renderItem.type = RenderItemType::ParticleSystem;
    renderItem.renderLayer = RenderLayer::Transparent;
}

void ParticleSystemNode::update(float dt)
{
    SceneNode::update(dt);
    emitParticles(dt);

    // Survivors are packed to the front in their old order. A life of zero or less ends in the
    // first step with a positive dt.
    size_t alive = 0;
    for (Particle& particle : particles) {
        advance(particle, dt);
        if (particle.age <= particle.life)
            particles[alive++] = particle;
    }
    particles.resize(alive);
}

void ParticleSystemNode::advance(Particle& particle, float dt) const
{
    particle.velocity += QVector3D(0, particle.gravity * particle.gravityFactor * dt, 0);
    particle.position += particle.velocity * dt;
    particle.age += dt;

    if (dissipate && particle.age > 0) {
        const float spent = particle.age / particle.life;
        particle.scale = dissipateInv ? spent * particleScale : (1 - spent) * particle.scale;
    }
}

void ParticleSystemNode::emitParticles(float dt)
{
    const size_t allowance = scene ? scene->getParticleAllowance() : maxParticles;
    // Capping before the cast keeps a huge rate from overflowing size_t. For example, 24 per
    // second over 0.1 s makes 2.4 due: two particles, and a third with a chance of 0.4.
    const double due = std::min(double(particlesPerSecond) * dt, double(allowance));
    // Written this way round, the test also turns away NaN.
    if (!(due > 0))
        return;

    // The fraction of a particle is its chance of being spawned.
    size_t count = size_t(due) + (std::fmod(due, 1) > randomUnit() ? 1 : 0);
    for (; count > 0 && particles.size() < maxParticles; --count)
        spawnParticle();
}

void ParticleSystemNode::spawnParticle()
{
    // Normalized so that the node's scale doesn't change the speed; mapVector leaves out the
    // translation.
    const QVector3D direction = globalTransform.mapVector({0, 1, 0}).normalized();

    Particle particle;
    particle.velocity = direction * randomInRange(speed, speedVariance);
    particle.scale = randomInRange(particleScale, scaleVariance);
    particle.life = randomInRange(lifeLength, lifeVariance);
    // The product is per component: a scale of (2, 1, 1) makes the unit sphere twice as wide in x.
    particle.position = getGlobalPosition() + randomPointOnSphere() * scale;
    particle.rotation = randomAngle();
    particle.gravityFactor = gravityComplement;
    particles.push_back(particle);
}

void ParticleSystemNode::submitRenderItems()
{
    if (!visible || !scene)
        return;
    renderItem.particleSystem = sharedFromThis().staticCast<ParticleSystemNode>();
    renderItem.worldMatrix = globalTransform;
    scene->geometryRenderList.add(&renderItem);
}

void ParticleSystemNode::renderParticles(const RenderData& renderData, ShaderProgram* program)
{
    renderer.texture = texture;
    renderer.render(program, renderData, particles);
}

float ParticleSystemNode::randomInRange(float base, float range)
{
    return base + range * (2 * randomUnit() - 1);
}

QVector3D ParticleSystemNode::randomPointOnSphere()
{
    const float angle = randomUnit() * float(2 * M_PI);
    // Equal slices of z cover equal areas of a sphere, so the points don't crowd at the poles.
    const float z = 2 * randomUnit() - 1;
    const float radius = std::sqrt(1 - z * z);
    return {std::cos(angle) * radius, std::sin(angle) * radius, z};
}

float ParticleSystemNode::randomAngle() const
{
    return randomRotation ? randomUnit() * 360 : 0;
}

} // namespace ovra
