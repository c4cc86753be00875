#version 150 core

#pragma include <lighting.glsl>

struct Material
{
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
    float shininess;
};

uniform Material u_material;

uniform bool u_useDiffuseTex;
uniform sampler2D u_diffuseTexture;
uniform bool u_useAlpha;
uniform bool u_useNormalTex;
uniform sampler2D u_normalTexture;
uniform bool u_useSpecularTex;
uniform sampler2D u_specularTexture;
uniform bool u_useReflectionTex;
uniform sampler2D u_reflectionTexture;
uniform float u_reflectionInfluence;

out vec4 fragColor;

void main()
{
    vec3 normal = normalize(v_normal);
    if (u_useNormalTex)
        normal = normalFromMap(u_normalTexture, v_texCoord, 1.0);

    vec4 texel = u_useDiffuseTex ? texture(u_diffuseTexture, v_texCoord) : vec4(1.0);
    vec3 specular = u_material.specular;
    if (u_useSpecularTex)
        specular *= texture(u_specularTexture, v_texCoord).rgb;
    if (u_useAlpha && texel.a < 0.5)
        discard;

    Lighting light = computeLighting(normal, u_material.shininess);
    vec3 color = (u_material.ambient * u_sceneAmbient + light.diffuse + specular * light.specular)
                 * u_material.diffuse * texel.rgb;

    if (u_useReflectionTex) {
        vec3 reflected = reflectionTowards(u_reflectionTexture, reflect(-viewDirection(), normal), false);
        color = mix(color, reflected, u_reflectionInfluence);
    }
    fragColor = vec4(applyFog(color), 0.65);
}
