#version 150

in vec3 v_normal;
in vec2 v_texCoord;

uniform sampler2D tex;

out vec4 fragColor;

void main()
{
    fragColor = texture(tex, v_texCoord) * (0.9 + 0.1 * max(v_normal.y, 0.0));
}
