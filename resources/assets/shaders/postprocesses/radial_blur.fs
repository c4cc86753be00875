#version 150 core

// Averages the image along the line from its centre outwards through each pixel.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_sceneTexture;
uniform float u_blurSize;

const int SAMPLES = 10;
const vec2 CENTRE = vec2(0.5);

void main()
{
    vec4 sum = vec4(0.0);
    for (int i = 0; i < SAMPLES; ++i) {
        float stretch = 1.0 + 0.1 * u_blurSize * float(i) / float(SAMPLES - 1);
        sum += texture(u_sceneTexture, CENTRE + (v_texCoord - CENTRE) * stretch);
    }
    fragColor = sum / float(SAMPLES);
}
