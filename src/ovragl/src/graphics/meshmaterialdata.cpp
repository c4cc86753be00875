/*
 * Reads colours, shininess and texture paths out of an Assimp material and builds a
 * DefaultMaterial from them. The getters at the end start from a fallback value, so an absent key
 * gives black, 0 or an empty path. extractMaterialData gathers their results, of which
 * createDefaultMaterialFromAi leaves the emissive colour and the specular and normal textures
 * unused.
 */
#include "graphics/meshmaterialdata.h"

#include "core/color.h"
#include "graphics/texture2d.h"
#include "materials/defaultmaterial.h"

#include <QDir>

namespace ovra {

void extractMaterialData(const aiMaterial* material, const QString& modelDir,
                         MeshMaterialData& data)
{
    // Each AI_MATKEY macro expands to three arguments: key, type and index.
    data.diffuseColor = getAiMaterialColor(material, AI_MATKEY_COLOR_DIFFUSE);
    data.specularColor = getAiMaterialColor(material, AI_MATKEY_COLOR_SPECULAR);
    data.ambientColor = getAiMaterialColor(material, AI_MATKEY_COLOR_AMBIENT);
    data.emissiveColor = getAiMaterialColor(material, AI_MATKEY_COLOR_EMISSIVE);
    data.shininess = getAiMaterialFloat(material, AI_MATKEY_SHININESS);
    // Returning here leaves the texture fields untouched: empty in a fresh object, but not cleared
    // in a reused one.
    if (modelDir.isEmpty())
        return;

    // Without such a texture this gives the cleaned modelDir, not an empty string. With modelDir
    // "/m/car", "tex\body.png" becomes "/m/car/tex/body.png".
    const auto texturePath = [&](aiTextureType type) {
        // Models that were made on Windows name their textures with backslashes.
        return QDir::cleanPath(modelDir + '/'
                               + getAiMaterialTexture(material, type).replace('\\', '/'));
    };
    data.diffuseTexture = texturePath(aiTextureType_DIFFUSE);
    data.specularTexture = texturePath(aiTextureType_SPECULAR);
    data.normalTexture = texturePath(aiTextureType_NORMALS);
}

QSharedPointer<DefaultMaterial> createDefaultMaterialFromAi(const aiMaterial* material,
                                                            const QString& modelDir)
{
    MeshMaterialData data;
    extractMaterialData(material, modelDir, data);

    const auto result = QSharedPointer<DefaultMaterial>::create();
    result->setDiffuseColor(data.diffuseColor);
    result->setSpecularColor(data.specularColor);
    result->setAmbientColor(data.ambientColor);
    result->setShininess(data.shininess);
    result->setDiffuseTexture(Texture2D::loadShared(data.diffuseTexture));
    return result;
}

QColor getAiMaterialColor(const aiMaterial* material, const char* key, unsigned type,
                          unsigned index)
{
    aiColor4D color(0, 0, 0, 0);
    // The result code is ignored, since a failed lookup leaves the zeros in place.
    aiGetMaterialColor(material, key, type, index, &color);
    return colorFromFloats(color.r, color.g, color.b);
}

float getAiMaterialFloat(const aiMaterial* material, const char* key, unsigned type, unsigned index)
{
    ai_real value = 0;
    // Goes in as the room in value, and comes back as the number of floats written.
    unsigned count = 1;
    aiGetMaterialFloatArray(material, key, type, index, &value, &count);
    return value;
}

QString getAiMaterialTexture(const aiMaterial* material, aiTextureType type)
{
    aiString path;
    if (aiGetMaterialTextureCount(material, type) > 0)
        aiGetMaterialTexture(material, type, 0, &path);
    return path.C_Str();
}

} // namespace ovra
