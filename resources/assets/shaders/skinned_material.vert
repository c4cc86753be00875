#version 150 core

// The vertex shader for material definitions of meshes that have a skeleton.

#pragma include <lit_vertex.glsl>
#pragma include <skinning.glsl>

uniform float u_textureScale = 1.0;

void main()
{
    mat4 skin = skinMatrix();
    emitVertex(skin * vec4(a_pos, 1.0), mat3(skin) * a_normal, a_texCoord * u_textureScale);
}
