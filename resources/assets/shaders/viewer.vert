#version 150

in vec3 a_pos;
in vec3 a_normal;
in vec2 a_texCoord;

uniform mat4 u_worldMatrix;
uniform mat4 u_viewMatrix;
uniform mat4 u_projMatrix;

out vec3 v_normal;
out vec2 v_texCoord;

void main()
{
    v_normal = normalize(mat3(u_worldMatrix) * a_normal);
    v_texCoord = a_texCoord;
    gl_Position = u_projMatrix * (u_viewMatrix * (u_worldMatrix * vec4(a_pos, 1.0)));
}
