// The lighting model of every lit material: lights, shadows, reflections and fog.

const float PI = 3.14159265;

const int MAX_LIGHTS = 8;
const int POINT_LIGHT = 0;
const int DIRECTIONAL_LIGHT = 1;
const int SPOT_LIGHT = 2;

struct Light
{
    int type;
    vec3 position;
    vec4 color;
    // Where a point or spot light has faded to nothing.
    float distance;
    float intensity;
    vec3 direction;
    // Both in degrees.
    float cutOffAngle;
    float cutOffSoftness;
};

struct Fog
{
    bool enabled;
    vec4 color;
    float start;
    float end;
};

// The light that reaches a fragment, less what the shadows hold back.
struct Lighting
{
    vec3 diffuse;
    vec3 specular;
};

in vec3 v_worldPos;
in vec2 v_texCoord;
in vec3 v_normal;
in mat3 v_tangentToWorld;
in vec4 v_lightSpacePos;

uniform vec3 u_eyePos;
uniform vec3 u_sceneAmbient;
uniform Light u_lights[MAX_LIGHTS];
uniform int u_lightCount;
uniform Fog u_fogData;

uniform bool u_shadowEnabled;
// The index of the light whose shadows the map holds. No other light is dimmed by them.
uniform int u_shadowLight;
uniform sampler2DShadow u_shadowMap;

// The world's sky, where it shows a picture.
uniform bool u_skyReflected;
uniform samplerCube u_skyTexture;
// The part of the map that has casters in or near it: left, bottom, right, top.
uniform vec4 u_shadowBounds;

// From the fragment to the eye.
vec3 viewDirection()
{
    return normalize(u_eyePos - v_worldPos);
}

// The world-space normal that a normal map gives. An intensity of 0 flattens the map.
vec3 normalFromMap(sampler2D normalMap, vec2 texCoord, float intensity)
{
    vec3 normal = texture(normalMap, texCoord).xyz * 2.0 - 1.0;
    return normalize(v_tangentToWorld * vec3(normal.xy * intensity, normal.z));
}

// 1 where the surface faces the eye, falling to 0 where it is seen edge-on.
float fresnel(vec3 normal, float power)
{
    return pow(max(dot(viewDirection(), normal), 1e-6), power);
}

// What an equirectangular picture of the surroundings shows in a direction.
vec4 equirectangular(sampler2D surroundings, vec3 direction)
{
    // The texture repeats, so one pole must keep half a texel away from the other.
    float margin = 0.5 / float(max(textureSize(surroundings, 0).y, 1));
    vec2 texCoord = vec2(atan(direction.z, direction.x) / (2.0 * PI) + 0.5,
                         clamp(-direction.y * 0.5 + 0.5, margin, 1.0 - margin));
    // With mipmaps, a line would show where the coordinate wraps around.
    return textureLod(surroundings, texCoord, 0.0);
}

// The colour that a material's picture of its surroundings gives everything it reflects. A metal's
// picture is of strongly coloured surroundings, and so its tint is their mean colour at full
// brightness; one of a studio or a landscape, whose mean is nearly grey, gives none.
vec3 tintOf(sampler2D surroundings)
{
    ivec2 size = textureSize(surroundings, 0);
    float coarsest = floor(log2(float(max(max(size.x, size.y), 1))));
    vec3 mean = textureLod(surroundings, vec2(0.5), coarsest).rgb;
    float brightest = max(max(mean.r, mean.g), max(mean.b, 1e-6));
    float saturation = 1.0 - min(min(mean.r, mean.g), mean.b) / brightest;
    return mix(vec3(1.0), mean / brightest, smoothstep(0.3, 0.55, saturation));
}

// What a mirror shows in a direction: the world's sky, so that reflections follow it, in the tint
// of the material's own picture of its surroundings, or, where the world has only a colour, that
// picture itself. A picture that was loaded upside down is read so.
vec3 reflectionTowards(sampler2D surroundings, vec3 direction, bool upsideDown)
{
    if (u_skyReflected)
        return texture(u_skyTexture, direction).rgb * tintOf(surroundings);
    return equirectangular(surroundings, upsideDown ? direction * vec3(1.0, -1.0, 1.0) : direction).rgb;
}

// 0 in full shadow, 1 in none. It is the mean of 7 x 7 bilinear depth comparisons, which overlap
// so that they come to 8 x 8 texels of which only the outermost count in part.
float shadowFactor()
{
    vec3 inMap = v_lightSpacePos.xyz / v_lightSpacePos.w * 0.5 + 0.5;
    if (!u_shadowEnabled || inMap.xy != clamp(inMap.xy, u_shadowBounds.xy, u_shadowBounds.zw))
        return 1.0;

    // Beyond the map's far end, a texel without a caster must still count as lit.
    float depth = min(inMap.z, 1.0);
    vec2 mapSize = vec2(textureSize(u_shadowMap, 0));
    vec2 texel = inMap.xy * mapSize - 0.5;
    vec2 fraction = fract(texel);
    vec2 corner = clamp(floor(texel) - 3.0, vec2(0.0), mapSize - 8.0);

    // The weights of the 8 texels in a row are 1 - f, 1, ..., 1, f. Taken in pairs, each pair is
    // one filtered comparison at the point that splits its weight, times the pair's weight.
    vec4 pairWeightX = vec4(2.0 - fraction.x, 2.0, 2.0, 1.0 + fraction.x);
    vec4 pairWeightY = vec4(2.0 - fraction.y, 2.0, 2.0, 1.0 + fraction.y);
    vec4 atX = (corner.x + vec4(0.0, 2.0, 4.0, 6.0) + vec4(1.0, 1.0, 1.0, fraction.x) / pairWeightX + 0.5) / mapSize.x;
    vec4 atY = (corner.y + vec4(0.0, 2.0, 4.0, 6.0) + vec4(1.0, 1.0, 1.0, fraction.y) / pairWeightY + 0.5) / mapSize.y;

    float lit = 0.0;
    for (int row = 0; row < 4; ++row) {
        vec4 taps = vec4(texture(u_shadowMap, vec3(atX.x, atY[row], depth)),
                         texture(u_shadowMap, vec3(atX.y, atY[row], depth)),
                         texture(u_shadowMap, vec3(atX.z, atY[row], depth)),
                         texture(u_shadowMap, vec3(atX.w, atY[row], depth)));
        lit += pairWeightY[row] * dot(taps, pairWeightX);
    }
    return lit / 49.0;
}

// How much of a point or spot light is left at that distance from it.
float rangeFactor(float range, float lightDistance)
{
    float left = clamp(1.0 - lightDistance / max(range, 1e-6), 0.0, 1.0);
    return left * left;
}

// 1 inside a spot light's cone, fading to 0 at its edge.
float spotFactor(Light light, vec3 toLight)
{
    float angle = degrees(acos(clamp(dot(-toLight, normalize(light.direction)), -1.0, 1.0)));
    return clamp((light.cutOffAngle - angle) / max(light.cutOffSoftness, 1e-6), 0.0, 1.0);
}

Lighting computeLighting(vec3 normal, float shininess)
{
    Lighting sum = Lighting(vec3(0.0), vec3(0.0));
    vec3 mirroredView = reflect(-viewDirection(), normal);

    // The filter costs more than all the rest, so it runs once, outside the loop, and only where
    // its light arrives. The light that casts is always a directional one.
    float shadow = 1.0;
    if (u_shadowLight >= 0 && u_shadowLight < min(u_lightCount, MAX_LIGHTS)
        && dot(normal, -u_lights[u_shadowLight].direction) > 0.0)
        shadow = shadowFactor();

    for (int i = 0; i < min(u_lightCount, MAX_LIGHTS); ++i) {
        Light light = u_lights[i];
        bool directional = light.type == DIRECTIONAL_LIGHT;
        vec3 toLight = directional ? -light.direction : light.position - v_worldPos;
        float lightDistance = max(length(toLight), 1e-12);
        toLight /= lightDistance;

        float facing = dot(normal, toLight);
        float strength = directional ? 1.0 : rangeFactor(light.distance, lightDistance);
        if (facing > 0.0 && strength > 0.0) {
            if (light.type == SPOT_LIGHT)
                strength *= spotFactor(light, toLight);
            if (i == u_shadowLight)
                strength *= shadow;
            vec3 arriving = light.color.rgb * (light.intensity * strength);
            sum.diffuse += arriving * facing;

            float alignment = dot(mirroredView, toLight);
            if (shininess > 0.0 && alignment > 0.0)
                sum.specular += arriving * ((shininess + 2.0) / 2.0 * pow(alignment, shininess));
        }
    }
    return sum;
}

vec3 applyFog(vec3 color)
{
    if (!u_fogData.enabled)
        return color;
    float depth = u_fogData.end - u_fogData.start;
    float amount = (distance(v_worldPos, u_eyePos) - u_fogData.start) / (depth == 0.0 ? 1e-6 : depth);
    return mix(color, u_fogData.color.rgb, clamp(amount, 0.0, 1.0));
}
