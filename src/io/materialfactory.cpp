/*
 * Makes custom materials out of shader definitions and fills in their values by property name. The
 * default, imported and preset materials start from one of the program's own definitions, so they
 * don't depend on which world is open. A named material starts with nothing but its name, and
 * regenerateMaterial then uses that name to find a definition, first among the built-in files and
 * then among the shader assets.
 */
#include "io/materialfactory.h"

#include "constants.h"
#include "core/assetmanager.h"
#include "core/files.h"
#include "core/paths.h"
#include "graphics/mesh.h"
#include "io/materialpreset.h"
#include "materials/custommaterial.h"

#include <QDir>

using namespace ovra;

namespace {

CustomMaterialPtr createBuiltInMaterial(const QString& definition)
{
    const CustomMaterialPtr material = CustomMaterial::create();
    material->generate(getAbsoluteAssetPath(definition), false);
    return material;
}

} // namespace

CustomMaterialPtr createDefaultMaterial()
{
    return createBuiltInMaterial(Constants::DEFAULT_SHADER);
}

MaterialPtr createImportedMaterial(const MeshPtr& mesh, const MeshMaterialData& data)
{
    // No mesh counts as not skinned, so a null pointer gets the plain definition.
    const bool skinned = mesh && mesh->hasSkeleton();
    const CustomMaterialPtr material = createBuiltInMaterial(
        skinned ? Constants::DEFAULT_ANIMATED_SHADER : Constants::DEFAULT_SHADER);

    material->setValue("diffuseColor", data.diffuseColor);
    material->setValue("specularColor", data.specularColor);
    material->setValue("ambientColor", data.ambientColor);
    material->setValue("emissionColor", data.emissiveColor);
    material->setValue("shininess", data.shininess);

    // The check fails for an empty path and for a folder as well as for a missing file. In each
    // case the definition's own value stays.
    const auto setTexture = [&](const char* name, const QString& path) {
        if (QFileInfo(path).isFile())
            material->setValue(name, path);
    };
    setTexture("diffuseTexture", data.diffuseTexture);
    setTexture("specularTexture", data.specularTexture);
    setTexture("normalTexture", data.normalTexture);
    return material;
}

CustomMaterialPtr createPresetMaterial(const MaterialPreset& preset)
{
    // Unlike an imported material, a preset hands its texture paths on unchecked, empty ones
    // included.
    const CustomMaterialPtr material = createDefaultMaterial();
    material->setValue("diffuseTexture", preset.diffuseTexture);
    material->setValue("specularTexture", preset.specularTexture);
    material->setValue("normalTexture", preset.normalTexture);
    material->setValue("reflectionTexture", preset.reflectionTexture);
    material->setValue("ambientColor", preset.ambientColor);
    material->setValue("diffuseColor", preset.diffuseColor);
    material->setValue("specularColor", preset.specularColor);
    material->setValue("shininess", preset.shininess);
    material->setValue("normalIntensity", preset.normalIntensity);
    material->setValue("reflectionInfluence", preset.reflectionInfluence);
    material->setValue("textureScale", preset.textureScale);
    return material;
}

CustomMaterialPtr createNamedMaterial(const QString& name)
{
    const CustomMaterialPtr material = CustomMaterial::create();
    // The name has to be set first, because regenerateMaterial takes it from the material to find
    // the definition.
    material->setName(name);
    regenerateMaterial(*material);
    return material;
}

void regenerateMaterial(CustomMaterial& material)
{
    // A copy, because generating can change the material's name, which is put back at the end.
    const QString name = material.getName();
    // The name becomes part of a path below. One that isn't a plain file name leaves the material
    // as it is.
    if (!isPlainFileName(name))
        return;

    const QString fileName = name + ".shader";
    const QString builtIn = getAbsoluteAssetPath(Constants::SHADER_DEFS + fileName);
    if (QFileInfo(builtIn).isFile()) {
        material.generate(builtIn, false);
    } else {
        for (const AssetPtr& asset : AssetManager::getAssets()) {
            if (asset->type == AssetType::Shader && asset->fileName == fileName)
                material.generate(asset->path, true, AssetManager::getWorldFolder());
        }
    }
    // The file is found by this name, whatever the definition calls itself.
    material.setName(name);
}

QStringList materialDefinitionNames()
{
    // Only the last suffix is cut off: "metal.rough.shader" is listed as "metal.rough", and
    // regenerateMaterial gets the file name back by adding ".shader".
    QStringList names;
    const QDir builtIn(getAbsoluteAssetPath(Constants::SHADER_DEFS));
    for (const QFileInfo& file : builtIn.entryInfoList(QDir::Files))
        names.append(file.completeBaseName());
    for (const AssetPtr& asset : AssetManager::getAssets()) {
        if (asset->type == AssetType::Shader)
            names.append(QFileInfo(asset->path).completeBaseName());
    }
    return names;
}
