#version 150

in vec3 a_pos;
in vec2 a_texCoord;

uniform bool flipY;
uniform mat4 matrix;

out vec2 v_texCoord;

void main()
{
    v_texCoord = vec2(a_texCoord.x, flipY ? 1.0 - a_texCoord.y : a_texCoord.y);
    gl_Position = matrix * vec4(a_pos, 1.0);
}
