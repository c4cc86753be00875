#version 150 core

// Shows a finished image. Materials write any alpha they like, and a window or a saved picture
// would let what is behind it show through.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_sceneTexture;
uniform bool u_flipY;
// For a texture whose colours are decoded as they are read, which the screen takes encoded.
uniform bool u_encodeSrgb;

vec3 encodeSrgb(vec3 linear)
{
    vec3 low = linear * 12.92;
    vec3 high = 1.055 * pow(linear, vec3(1.0 / 2.4)) - 0.055;
    return mix(high, low, vec3(lessThanEqual(linear, vec3(0.0031308))));
}

void main()
{
    vec2 texCoord = vec2(v_texCoord.x, u_flipY ? 1.0 - v_texCoord.y : v_texCoord.y);
    vec3 color = texture(u_sceneTexture, texCoord).rgb;
    fragColor = vec4(u_encodeSrgb ? encodeSrgb(color) : color, 1.0);
}
