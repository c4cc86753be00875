/*
 * Multiplies the picture by the stored colour in a single pass, sending the colour anew on each
 * call so that a changed setting shows in the next frame drawn.
 */
#include "postprocesses/coloroverlaypostprocess.h"

#include "animation/property.h"
#include "graphics/shaderprogram.h"
#include "postprocesses/postprocesschain.h"

namespace ovra {

ColorOverlayPostProcess::ColorOverlayPostProcess() : PostProcess("color_overlay", "Color Overlay")
{}

void ColorOverlayPostProcess::process(PostProcessContext* context)
{
    program->use();
    program->set("u_colorOverlay", toRgbVector(color));
    context->chain->blit(context->inputTexture, context->outputTexture, program.data());
}

PropertyList ColorOverlayPostProcess::getProperties() const
{
    return {makeProperty<ColorProperty>("Color", "color", color)};
}

void ColorOverlayPostProcess::setProperty(const Property* property)
{
    // A value that can't be converted to QColor arrives as an invalid colour.
    if (property->name == "color")
        setColor(property->getValue().value<QColor>());
}

} // namespace ovra
