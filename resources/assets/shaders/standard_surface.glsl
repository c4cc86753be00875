// The surface of the two built-in material definitions.

uniform vec3 u_diffuseColor;
uniform bool u_useDiffuseTex;
uniform sampler2D u_diffuseTexture;
uniform bool u_useAlpha;

uniform vec3 u_ambientColor;
uniform vec3 u_emissionColor;

uniform vec3 u_specularColor;
uniform float u_shininess;
uniform bool u_useSpecularTex;
uniform sampler2D u_specularTexture;

uniform bool u_useNormalTex;
uniform sampler2D u_normalTexture;
uniform float u_normalIntensity;

uniform bool u_useReflectionTex;
uniform sampler2D u_reflectionTexture;
uniform float u_reflectionInfluence;

void addReflection(inout Material material)
{
    // Images are loaded with their top row at v = 1, where the lookup expects the ground.
    vec3 reflected = reflectionTowards(u_reflectionTexture, reflect(-viewDirection(), material.normal), true);

    material.ambient *= 1.0 - u_reflectionInfluence;
    material.diffuse *= 1.0 - u_reflectionInfluence;
    material.specular *= 1.0 - u_reflectionInfluence;
    material.emission = mix(material.emission, reflected, u_reflectionInfluence);
}

void standardSurface(inout Material material, vec2 texCoord)
{
    vec4 texel = u_useDiffuseTex ? texture(u_diffuseTexture, texCoord) : vec4(1.0);
    material.diffuse = u_diffuseColor * texel.rgb;
    // Many models come with a black ambient colour. The scene's keeps their shaded side visible.
    material.ambient = material.diffuse * (u_ambientColor + u_sceneAmbient);
    material.emission = u_emissionColor;

    material.shininess = u_shininess;
    material.specular = u_specularColor;
    if (u_useSpecularTex)
        material.specular *= texture(u_specularTexture, texCoord).rgb;

    if (u_useNormalTex)
        material.normal = normalFromMap(u_normalTexture, texCoord, u_normalIntensity);
    if (u_useReflectionTex)
        addReflection(material);

    if (u_useAlpha && texel.a < 0.5)
        discard;
}
