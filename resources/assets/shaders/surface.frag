#version 150 core

// The frame of a material definition's fragment shader. Include it in the first line and define
// surface(), which says what the surface is like; light, shadow and fog are added here:
//
//     void surface(inout Material material)
//     {
//         material.diffuse = vec3(v_texCoord, 0.0);
//     }
//
// It may use v_worldPos, v_texCoord and v_normal, and normalFromMap(), fresnel(),
// equirectangular() and reflectionTowards() of the lighting model.

#pragma include <lighting.glsl>

struct Material
{
    vec3 diffuse;
    vec3 specular;
    float shininess;
    // In world space.
    vec3 normal;
    vec3 ambient;
    vec3 emission;
    float alpha;
};

out vec4 fragColor;

// The material arrives black and opaque, with the mesh's own normal.
void surface(inout Material material);

void main()
{
    Material material = Material(vec3(0.0), vec3(0.0), 0.0, normalize(v_normal), vec3(0.0), vec3(0.0), 1.0);
    surface(material);

    Lighting light = computeLighting(material.normal, material.shininess);
    vec3 color = material.ambient * u_sceneAmbient + material.emission
                 + material.diffuse * light.diffuse + material.specular * light.specular;
    fragColor = vec4(applyFog(color), material.alpha);
}
