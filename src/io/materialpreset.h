#pragma once

#include "io/assetiobase.h"

/// A named set of values for the default material. Paths are absolute, resource paths or empty.
struct MaterialPreset
{
    QString name;
    QString icon;
    /// The name of a material definition.
    QString materialType;

    QColor ambientColor;
    QColor diffuseColor;
    QString diffuseTexture;
    QColor specularColor;
    QString specularTexture;
    float shininess = 0;
    QString normalTexture;
    float normalIntensity = 0;
    QString reflectionTexture;
    float reflectionInfluence = 0;
    float textureScale = 1;
};

class MaterialPresetReader : public AssetIOBase
{
public:
    /// A file that can't be read gives a preset without a name or values.
    MaterialPreset readMaterialPreset(const QString& filePath);

    using AssetIOBase::readJsonFile;
};
