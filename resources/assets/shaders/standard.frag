#pragma include <surface.frag>
#pragma include <standard_surface.glsl>

uniform float u_textureScale;

void surface(inout Material material)
{
    standardSurface(material, v_texCoord * u_textureScale);
}
