#version 150 core

#pragma include <skinning.glsl>

in vec3 a_pos;

uniform mat4 u_worldMatrix;
uniform mat4 u_lightSpaceMatrix;

void main()
{
    gl_Position = u_lightSpaceMatrix * (u_worldMatrix * (skinMatrix() * vec4(a_pos, 1.0)));
}
