{
    "name": "DefaultAnimated",
    "vertex_shader": ":/assets/shaders/skinned_material.vert",
    "fragment_shader": ":/assets/shaders/standard_skinned.frag",
    "renderLayer": "opaque",
    "uniforms": [
        {"displayName": "Diffuse Color", "name": "diffuseColor", "uniform": "u_diffuseColor", "type": "color", "value": "#a6a6a6"},
        {"displayName": "Diffuse Texture", "name": "diffuseTexture", "uniform": "u_diffuseTexture", "type": "texture", "toggle": "u_useDiffuseTex", "value": ""},
        {"displayName": "Use Alpha", "name": "useAlpha", "uniform": "u_useAlpha", "type": "bool", "value": false},
        {"displayName": "Texture Scale", "name": "textureScale", "uniform": "u_textureScale", "type": "float", "min": 0, "max": 20, "value": 1},
        {"displayName": "Ambient Color", "name": "ambientColor", "uniform": "u_ambientColor", "type": "color", "value": "#ffffff"},
        {"displayName": "Emission Color", "name": "emissionColor", "uniform": "u_emissionColor", "type": "color", "value": "#000000"},
        {"displayName": "Specular Color", "name": "specularColor", "uniform": "u_specularColor", "type": "color", "value": "#030303"},
        {"displayName": "Shininess", "name": "shininess", "uniform": "u_shininess", "type": "float", "min": 0, "max": 200, "value": 20},
        {"displayName": "Specular Texture", "name": "specularTexture", "uniform": "u_specularTexture", "type": "texture", "toggle": "u_useSpecularTex", "value": ""},
        {"displayName": "Normal Texture", "name": "normalTexture", "uniform": "u_normalTexture", "type": "texture", "toggle": "u_useNormalTex", "value": ""},
        {"displayName": "Normal Intensity", "name": "normalIntensity", "uniform": "u_normalIntensity", "type": "float", "min": 0, "max": 3, "value": 1},
        {"displayName": "Reflection Texture", "name": "reflectionTexture", "uniform": "u_reflectionTexture", "type": "texture", "toggle": "u_useReflectionTex", "value": ""},
        {"displayName": "Reflection Influence", "name": "reflectionInfluence", "uniform": "u_reflectionInfluence", "type": "float", "min": 0, "max": 1, "value": 0.5}
    ]
}
