#pragma include <surface.frag>
#pragma include <standard_surface.glsl>

void surface(inout Material material)
{
    // The skinning vertex shader has applied the texture scale.
    standardSurface(material, v_texCoord);
}
