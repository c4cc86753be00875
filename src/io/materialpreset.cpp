/*
 * Reads a material preset from the flat JSON object in a file, turning texts into colours and
 * stored paths into absolute ones.
 */
#include "io/materialpreset.h"

MaterialPreset MaterialPresetReader::readMaterialPreset(const QString& filePath)
{
    const QJsonObject values = readJsonFile(filePath);
    const auto path = [&](const char* key) { return getAbsolutePath(values[key].toString()); };
    // A missing key reads as an empty text, which makes an invalid QColor rather than black.
    const auto color = [&](const char* key) { return QColor(values[key].toString()); };

    MaterialPreset preset;
    preset.name = values["name"].toString();
    preset.icon = path("icon");
    preset.materialType = values["material_type"].toString();
    preset.ambientColor = color("ambientColor");
    preset.diffuseColor = color("diffuseColor");
    preset.diffuseTexture = path("diffuseTexture");
    preset.specularColor = color("specularColor");
    preset.specularTexture = path("specularTexture");
    preset.shininess = readFloat(values["shininess"]);
    preset.normalTexture = path("normalTexture");
    preset.normalIntensity = readFloat(values["normalIntensity"]);
    preset.reflectionTexture = path("reflectionTexture");
    preset.reflectionInfluence = readFloat(values["reflectionInfluence"]);
    // This is a factor, so a preset that doesn't mention it gets 1 and leaves the texture's size
    // alone.
    preset.textureScale = readFloat(values["textureScale"], 1);
    return preset;
}
