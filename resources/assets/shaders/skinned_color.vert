#version 150 core

#pragma include <skinning.glsl>

in vec3 a_pos;

uniform mat4 u_worldMatrix;
uniform mat4 u_viewMatrix;
uniform mat4 u_projMatrix;

void main()
{
    gl_Position = u_projMatrix * (u_viewMatrix * (u_worldMatrix * (skinMatrix() * vec4(a_pos, 1.0))));
}
