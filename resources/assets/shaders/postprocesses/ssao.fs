#version 150 core

// Ambient occlusion: darkens a pixel by how many of those in rings around it are a little nearer.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_sceneTexture;
uniform sampler2D u_depthTexture;

uniform float radius;
// The width of the bell curve on the side of the samples that are hardly nearer, and its centre.
uniform float diffarea;
uniform float gdisplace;
uniform float lumInfluence;

const float PI = 3.14159265;
const float NEAR = 0.1;
const float FAR = 1000.0;
const int RINGS = 5;
// Each ring has this many samples more than the one inside it.
const int SAMPLES_PER_RING = 5;
const float FAR_BELL_WIDTH = 2.0;

float linearDepth(vec2 texCoord)
{
    return 2.0 * NEAR / (FAR + NEAR - textureLod(u_depthTexture, texCoord, 0.0).r * (FAR - NEAR));
}

// A fixed pattern of 2 x 2 pixels, which breaks up the bands that the rings would leave.
vec2 dither(vec2 size)
{
    float a = fract(1.0 - v_texCoord.x * size.x / 2.0);
    float b = fract(v_texCoord.y * size.y / 2.0);
    return (vec2(0.25 * a + 0.75 * b, 0.75 * a + 0.25 * b) * 2.0 - 1.0) * 0.001;
}

// How much a sample occludes that is nearer by this difference in linear depth.
float bell(float difference, out bool isFar)
{
    float offCentre = difference * 100.0 - gdisplace;
    isFar = offCentre >= 0.0;
    float width = isFar ? FAR_BELL_WIDTH : diffarea;
    return exp(-2.0 * offCentre * offCentre / max(width * width, 1e-12));
}

float occlusionAt(vec2 offset, float depth)
{
    bool isFar;
    float occlusion = bell(depth - linearDepth(v_texCoord + offset), isFar);
    // Such a sample belongs to something in front. The opposite one stands in for what it hides.
    if (isFar)
        occlusion += (1.0 - occlusion) * bell(linearDepth(v_texCoord - offset) - depth, isFar);
    return occlusion;
}

void main()
{
    vec2 size = vec2(textureSize(u_depthTexture, 0));
    vec2 jitter = dither(size);
    float depth = linearDepth(v_texCoord);
    vec2 stride = (1.0 / size / clamp(depth, 0.25, 1.0) + jitter * (1.0 - jitter)) * (1.0 - depth) * radius;

    float sum = 0.0;
    int count = 0;
    for (int ring = 1; ring <= RINGS; ++ring) {
        int samples = ring * SAMPLES_PER_RING;
        for (int i = 0; i < samples; ++i) {
            float angle = 2.0 * PI * float(i) / float(samples);
            sum += occlusionAt(vec2(cos(angle), sin(angle)) * float(ring) * stride, depth);
        }
        count += samples;
    }

    vec3 color = texture(u_sceneTexture, v_texCoord).rgb;
    float luma = dot(color, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(color * mix(1.0 - sum / float(count), 1.0, luma * lumInfluence), 1.0);
}
