#version 150 core

// Shows a finished image. Materials write any alpha they like, and a window or a saved picture
// would let what is behind it show through.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_sceneTexture;
uniform bool u_flipY;

void main()
{
    vec2 texCoord = vec2(v_texCoord.x, u_flipY ? 1.0 - v_texCoord.y : v_texCoord.y);
    fragColor = vec4(texture(u_sceneTexture, texCoord).rgb, 1.0);
}
