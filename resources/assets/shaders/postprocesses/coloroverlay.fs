#version 150 core

// Multiplies the image by a colour.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_sceneTexture;
uniform vec3 u_colorOverlay;

void main()
{
    fragColor = texture(u_sceneTexture, v_texCoord) * vec4(u_colorOverlay, 1.0);
}
