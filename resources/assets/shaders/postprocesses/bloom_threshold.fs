#version 150 core

// Keeps the pixels that are bright enough to glow.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_sceneTexture;
uniform float threshold;

void main()
{
    vec4 color = texture(u_sceneTexture, v_texCoord);
    float luma = dot(color.rgb, vec3(0.2126, 0.7152, 0.0722));
    fragColor = luma >= threshold ? color : vec4(0.0, 0.0, 0.0, 1.0);
}
