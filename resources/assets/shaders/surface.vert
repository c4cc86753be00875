#version 150 core

// The vertex shader for material definitions. It leaves the texture coordinates unscaled.

#pragma include <lit_vertex.glsl>

void main()
{
    emitVertex(vec4(a_pos, 1.0), a_normal, a_texCoord);
}
