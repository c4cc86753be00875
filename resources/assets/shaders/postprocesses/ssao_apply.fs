#version 150 core

// Ambient occlusion, the second pass: darkens the picture by the occlusion of the pass before,
// averaged over the 4 x 4 block of pixels that holds all its turns. Only pixels on the same
// surface are averaged, so that the shade stays off the things in front of it.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_sceneTexture;
uniform sampler2D u_occlusionTexture;
uniform sampler2D u_depthTexture;
uniform mat4 u_inverseProjMatrix;
// How much bright pixels resist darkening.
uniform float lumInfluence;
uniform float u_strength;

float viewDepth(ivec2 pixel)
{
    float depth = texelFetch(u_depthTexture, pixel, 0).r * 2.0 - 1.0;
    vec2 position = (u_inverseProjMatrix * vec4(0.0, 0.0, depth, 1.0)).zw;
    return position.x / position.y;
}

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    ivec2 size = textureSize(u_occlusionTexture, 0);
    float depth = viewDepth(pixel);

    float sum = 0.0;
    float weights = 0.0;
    for (int y = -2; y < 2; ++y) {
        for (int x = -2; x < 2; ++x) {
            ivec2 other = clamp(pixel + ivec2(x, y), ivec2(0), size - 1);
            float weight = abs(viewDepth(other) - depth) < 0.05 * abs(depth) ? 1.0 : 0.0;
            sum += weight * texelFetch(u_occlusionTexture, other, 0).r;
            weights += weight;
        }
    }
    float occlusion = clamp(sum / max(weights, 1.0) * u_strength, 0.0, 1.0);

    vec3 color = texelFetch(u_sceneTexture, pixel, 0).rgb;
    float luma = dot(color, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(color * mix(1.0 - occlusion, 1.0, luma * lumInfluence), 1.0);
}
