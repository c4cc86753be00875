#pragma once

#include "core/types.h"

#include <QColor>
#include <QString>

#include <functional>

struct aiMaterial;

namespace ovra {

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

/// Makes the material of an imported mesh, or gives null to leave its node without one.
using MaterialCallback = std::function<MaterialPtr(const MeshPtr&, MeshMaterialData&)>;

/// Texture paths are taken as relative to modelDir, and stay empty when that is empty.
void extractMaterialData(const aiMaterial* material, const QString& modelDir,
                         MeshMaterialData& data);

} // namespace ovra
