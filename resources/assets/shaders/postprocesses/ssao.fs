#version 150 core

// Ambient occlusion, the first pass: how much of the open half-space above each visible point
// nearby geometry takes up. Samples lie in rings around the point's normal, above its surface,
// and count where the picture shows something in front of them that also rises above that
// surface. So a flat surface, however it is seen, occludes nothing, and neither does the sky.
//
// The rings are turned by one of 16 angles in each 4 x 4 block of pixels, which the pass after
// this one averages away.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_depthTexture;
uniform mat4 u_projMatrix;
uniform mat4 u_inverseProjMatrix;

// In world units.
uniform float u_radius;
uniform int u_rings;
uniform int u_samplesPerRing;
// How far above its surface an occluder must rise, as a share of the radius.
uniform float u_surfaceBias;
// The distance, as a share of the radius, at which an occluder counts most.
uniform float u_bellCentre;

const float PI = 3.14159265;
const float BELL_WIDTH = 0.6;
// Samples that land closer than this to the point, in pixels, see only the point itself.
const float SMALLEST_REACH = 1.5;

// What one step of a 24-bit depth buffer amounts to.
const float DEPTH_STEP = 1.0 / 16777216.0;

vec3 viewPositionAt(ivec2 pixel, float depth)
{
    vec2 size = vec2(textureSize(u_depthTexture, 0));
    vec4 position = u_inverseProjMatrix
                    * vec4((vec2(pixel) + 0.5) / size * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    return position.xyz / position.w;
}

vec3 viewPosition(ivec2 pixel)
{
    return viewPositionAt(pixel, texelFetch(u_depthTexture, pixel, 0).r);
}

// Of the two neighbours on an axis, the one on the same surface is the nearer in depth.
vec3 alongSurface(vec3 centre, ivec2 pixel, ivec2 axis)
{
    vec3 after = viewPosition(pixel + axis) - centre;
    vec3 before = centre - viewPosition(pixel - axis);
    return abs(after.z) < abs(before.z) ? after : before;
}

// A fixed order of the 16 turns, which spreads neighbouring ones far apart.
float turnOf(ivec2 pixel)
{
    const int order[16] = int[](0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5);
    return float(order[(pixel.y % 4) * 4 + pixel.x % 4]) / 16.0 * 2.0 * PI;
}

void main()
{
    ivec2 size = textureSize(u_depthTexture, 0);
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
    if (texelFetch(u_depthTexture, pixel, 0).r >= 1.0 || any(equal(pixel, ivec2(0)))
        || any(equal(pixel, size - 1)))
        return;

    float depth = texelFetch(u_depthTexture, pixel, 0).r;
    vec3 position = viewPositionAt(pixel, depth);
    // Where the radius would cover hardly a pixel, or the depths are too coarse for the height
    // that an occluder must rise, as on the sky, nothing can be told apart.
    float reach = u_radius * u_projMatrix[1][1] * 0.5 * float(size.y) / max(-position.z, 1e-6);
    float coarseness = distance(viewPositionAt(pixel, depth + 4.0 * DEPTH_STEP), position);
    if (reach < SMALLEST_REACH || coarseness > 0.5 * u_surfaceBias * u_radius)
        return;

    vec3 normal = normalize(cross(alongSurface(position, pixel, ivec2(1, 0)),
                                  alongSurface(position, pixel, ivec2(0, 1))));
    if (dot(normal, position) > 0.0)
        normal = -normal;
    float turn = turnOf(pixel);
    vec3 tangent = normalize(cross(normal, abs(normal.y) < 0.9 ? vec3(0, 1, 0) : vec3(1, 0, 0)));
    vec3 bitangent = cross(normal, tangent);

    float occlusion = 0.0;
    int count = 0;
    for (int ring = 1; ring <= u_rings; ++ring) {
        float ringShare = float(ring) / float(u_rings);
        float distance = u_radius * mix(0.15, 1.0, ringShare * ringShare);
        for (int i = 0; i < u_samplesPerRing; ++i) {
            float angle = turn + 2.0 * PI * (float(i) + 0.5 * float(ring % 2)) / float(u_samplesPerRing);
            // Low rings look along the surface, into creases, high ones up at what overhangs.
            float rise = mix(0.2, 0.9, fract(0.618 * float(ring * u_samplesPerRing + i)));
            vec3 direction = normalize((tangent * cos(angle) + bitangent * sin(angle)) * (1.0 - rise)
                                       + normal * rise);
            vec3 probe = position + direction * distance;
            ++count;

            vec4 clip = u_projMatrix * vec4(probe, 1.0);
            vec2 texCoord = clip.xy / clip.w * 0.5 + 0.5;
            if (clip.w <= 0.0 || texCoord != clamp(texCoord, vec2(0.0), vec2(1.0)))
                continue;
            vec3 seen = viewPosition(ivec2(texCoord * vec2(size)));
            float rises = dot(seen - position, normal);
            if (seen.z <= probe.z || rises <= u_surfaceBias * u_radius)
                continue;
            float away = length(seen - position) / u_radius - u_bellCentre;
            occlusion += exp(-away * away / (2.0 * BELL_WIDTH * BELL_WIDTH));
        }
    }
    fragColor.r = occlusion / float(max(count, 1));
}
