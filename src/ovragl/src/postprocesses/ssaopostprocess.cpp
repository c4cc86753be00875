#include "postprocesses/ssaopostprocess.h"

#include "animation/property.h"
#include "graphics/shaderprogram.h"
#include "graphics/texture2d.h"
#include "postprocesses/postprocesschain.h"

namespace ovra {

SSAOPostProcess::SSAOPostProcess()
    : PostProcess("ssao", "SSAO"),
      randomNormalTexture(Texture2D::loadShared(":assets/textures/random_normal.png"))
{}

void SSAOPostProcess::process(PostProcessContext* context)
{
    program->use();
    context->depthTexture->bind(1);
    program->set("u_depthTexture", 1);
    if (randomNormalTexture)
        randomNormalTexture->bind(2);
    program->set("u_randomNormal", 2);

    program->set("samples", samples);
    program->set("rings", rings);
    program->set("radius", radius);
    program->set("diffarea", diffArea);
    program->set("gdisplace", gaussBellCenter);
    program->set("lumInfluence", lumInfluence);
    context->chain->blit(context->inputTexture, context->outputTexture, program.data());
}

PropertyList SSAOPostProcess::getProperties() const
{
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
