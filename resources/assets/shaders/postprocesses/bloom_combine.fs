#version 150 core

// Adds the glow to the image, and lets it light up the dirt on the lens.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_sceneTexture;
uniform sampler2D u_hBlurTexture;
uniform sampler2D u_vBlurTexture;
uniform float u_bloomStrength;

uniform bool u_useDirt;
uniform sampler2D u_dirtTexture;
uniform float u_dirtStrength;

void main()
{
    vec4 glow = texture(u_hBlurTexture, v_texCoord) + texture(u_vBlurTexture, v_texCoord);
    fragColor = texture(u_sceneTexture, v_texCoord) + glow * u_bloomStrength;
    if (u_useDirt)
        fragColor += texture(u_dirtTexture, v_texCoord) * glow * u_dirtStrength;
}
