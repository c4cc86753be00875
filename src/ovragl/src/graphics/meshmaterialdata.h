#pragma once

#include "core/types.h"

#include <QColor>
#include <QString>

#include <assimp/material.h>

#include <array>
#include <functional>

namespace ovra {

class DefaultMaterial;

/// The values that a model file gives for one mesh's material.
struct MeshMaterialData
{
    QColor diffuseColor;
    QColor specularColor;
    QColor ambientColor;
    QColor emissiveColor;
    float shininess = 0;
    // Absolute paths, which need not name a file.
    QString diffuseTexture;
    QString specularTexture;
    QString normalTexture;
};

/// The kinds of the textures above, which are the first of their kind in the model's material.
constexpr std::array<aiTextureType, 3> drawnTextures = {
    aiTextureType_DIFFUSE, aiTextureType_SPECULAR, aiTextureType_NORMALS};

/// Makes the material of an imported mesh, or gives null to leave its node without one.
using MaterialCallback = std::function<MaterialPtr(const MeshPtr&, MeshMaterialData&)>;

/// Texture paths are taken as relative to modelDir, and stay empty when that is empty.
void extractMaterialData(const aiMaterial* material, const QString& modelDir,
                         MeshMaterialData& data);
/// A default material with the file's colours, shininess and diffuse texture.
QSharedPointer<DefaultMaterial> createDefaultMaterialFromAi(const aiMaterial* material,
                                                            const QString& modelDir);

/// Opaque, and black when the material has no such key.
QColor getAiMaterialColor(const aiMaterial* material, const char* key, unsigned type,
                          unsigned index);
/// 0 when the material has no such key.
float getAiMaterialFloat(const aiMaterial* material, const char* key, unsigned type,
                         unsigned index);
/// The path of its first texture of that type as the file gives it; empty when there is none.
QString getAiMaterialTexture(const aiMaterial* material, aiTextureType type);

} // namespace ovra
