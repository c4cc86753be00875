/*
 * Darkens the picture in two passes. The first works out the occlusion from the depth texture
 * alone and draws it into a work texture; the second combines that with the input, reading the
 * depths again. The settings are stored as given and are scaled or limited only on their way to
 * the shaders.
 */
#include "postprocesses/ssaopostprocess.h"

#include "animation/property.h"
#include "graphics/shaderprogram.h"
#include "graphics/texture2d.h"
#include "postprocesses/postprocesschain.h"

namespace ovra {

namespace {

/// The sampling radius, in world units, of the setting 1.
constexpr float largestRadius = 5;
/// The most rings, and samples in a ring: more would cost much and change little.
constexpr int mostSamples = 16;
/// Occlusion is darker than the share of the samples that are covered, which is seldom all.
constexpr float strength = 2;

} // namespace

SSAOPostProcess::SSAOPostProcess() : PostProcess("ssao", "SSAO") {}

void SSAOPostProcess::process(PostProcessContext* context)
{
    // Leads from clip space back to view space. Both passes receive it beside the depths.
    const QMatrix4x4 inverseProjection = context->projMatrix.inverted();
    occlusionTexture->resize(context->inputTexture->getWidth(), context->inputTexture->getHeight());

    occlusionProgram->use();
    context->depthTexture->bind(1);
    occlusionProgram->set("u_depthTexture", 1);
    occlusionProgram->set("u_projMatrix", context->projMatrix);
    occlusionProgram->set("u_inverseProjMatrix", inverseProjection);
    // The default setting of 0.2 gives a radius of 1 world unit.
    occlusionProgram->set("u_radius", radius * largestRadius);
    // The settings may hold any integer: 0 rings become 1 and 40 become 16, while the stored value
    // stays as it was.
    occlusionProgram->set("u_rings", std::clamp(rings, 1, mostSamples));
    occlusionProgram->set("u_samplesPerRing", std::clamp(samples, 1, mostSamples));
    // The default of 0.5 is sent as 0.05.
    occlusionProgram->set("u_surfaceBias", diffArea / 10);
    occlusionProgram->set("u_bellCentre", gaussBellCenter);
    // There is no source to bind, since this pass reads only the depth texture on unit 1.
    context->chain->blit({}, occlusionTexture, occlusionProgram.data());

    applyProgram->use();
    // Takes over unit 1 from the depth texture, which moves to unit 2. This has to wait until the
    // first pass is done, as the occlusion texture was its target.
    occlusionTexture->bind(1);
    applyProgram->set("u_occlusionTexture", 1);
    context->depthTexture->bind(2);
    applyProgram->set("u_depthTexture", 2);
    applyProgram->set("u_inverseProjMatrix", inverseProjection);
    applyProgram->set("lumInfluence", lumInfluence);
    applyProgram->set("u_strength", strength);
    context->chain->blit(context->inputTexture, context->outputTexture, applyProgram.data());
}

PropertyList SSAOPostProcess::getProperties() const
{
    // Samples and rings are given no range here, so the limits in process are what bounds them.
    return {
        makeProperty<IntProperty>("Samples", "samples", samples),
        makeProperty<IntProperty>("Rings", "rings", rings),
        makeSetting("Radius", "radius", radius, 0, 1),
        makeSetting("Self-Shadowing Reduction", "diffArea", diffArea, 0, 1),
        makeSetting("Gauss Bell Center", "gaussBellCenter", gaussBellCenter, 0, 1),
        makeSetting("Luminance Influence", "lumInfluence", lumInfluence, 0, 1),
    };
}

void SSAOPostProcess::setProperty(const Property* property)
{
    // Text that is no number converts to 0, which process raises to 1 for samples and rings.
    const QVariant value = property->getValue();
    if (property->name == "samples")
        samples = value.toInt();
    else if (property->name == "rings")
        rings = value.toInt();
    else if (property->name == "radius")
        radius = value.toFloat();
    else if (property->name == "diffArea")
        diffArea = value.toFloat();
    else if (property->name == "gaussBellCenter")
        gaussBellCenter = value.toFloat();
    else if (property->name == "lumInfluence")
        lumInfluence = value.toFloat();
}

} // namespace ovra
