#version 150 core

in vec3 a_pos;

uniform mat4 u_worldMatrix;
uniform mat4 u_lightSpaceMatrix;

void main()
{
    gl_Position = u_lightSpaceMatrix * (u_worldMatrix * vec4(a_pos, 1.0));
}
