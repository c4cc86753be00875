#pragma once

// The materials that the editor gives to meshes. All need a current OpenGL context.

#include "graphics/meshmaterialdata.h"

#include <QStringList>

struct MaterialPreset;

/// The default definition with its own values.
ovra::CustomMaterialPtr createDefaultMaterial();

/// The material of a mesh from a model file: skinned if the mesh is, and without the textures
/// whose files are missing. Hand it to MeshNode::loadModel. Any thread may call it.
ovra::MaterialPtr createImportedMaterial(const ovra::MeshPtr& mesh,
                                         const ovra::MeshMaterialData& data);

/// The default definition with the preset's values.
ovra::CustomMaterialPtr createPresetMaterial(const MaterialPreset& preset);

/// A material from the definition of that name: the program's own if there is one, otherwise the
/// open world's, which reads only built-in files and files in the world's folder. With neither,
/// it has that name but no shaders or properties.
ovra::CustomMaterialPtr createNamedMaterial(const QString& name);

/// Reads the definition of the material's name again, if there is one. The values stay.
void regenerateMaterial(ovra::CustomMaterial& material);

/// The names of the program's definitions, then those of the open world's. Needs no context.
QStringList materialDefinitionNames();
