#version 150 core

#pragma include <lit_vertex.glsl>

uniform float u_textureScale = 1.0;

void main()
{
    emitVertex(vec4(a_pos, 1.0), a_normal, a_texCoord * u_textureScale);
}
