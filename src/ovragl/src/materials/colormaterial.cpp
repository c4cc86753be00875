/*
 * Draws with the built-in colour shaders, sending the current colour after the base class's begin.
 */
#include "materials/colormaterial.h"

namespace ovra {

ColorMaterial::ColorMaterial()
{
    createProgram(":/assets/shaders/color.vert", ":/assets/shaders/color.frag");
}

void ColorMaterial::begin(GlFunctions* gl, const ScenePtr& scene)
{
    Material::begin(gl, scene);
    program->set("color", color);
}

} // namespace ovra
