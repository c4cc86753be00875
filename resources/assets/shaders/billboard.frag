#version 150

in vec2 v_texCoord;

uniform sampler2D tex;

out vec4 fragColor;

void main()
{
    fragColor = texture(tex, v_texCoord);
    // The clear corners of an icon must not hide, by their depth, an icon behind it.
    if (fragColor.a == 0.0)
        discard;
}
