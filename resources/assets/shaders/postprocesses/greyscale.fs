#version 150 core

// Leaves only the luma of each pixel.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_sceneTexture;

void main()
{
    float luma = dot(texture(u_sceneTexture, v_texCoord).rgb, vec3(0.2126, 0.7152, 0.0722));
    fragColor = vec4(vec3(luma), 1.0);
}
