#pragma once

#include "animation/property.h"
#include "materials/material.h"

#include <QJsonObject>

namespace ovra {

/// A material whose shaders, render states and properties come from a definition file (".shader").
///
/// It is empty and draws nothing until generate. Whatever loads a shader or a texture needs the
/// material's OpenGL context current.
class CustomMaterial : public Material
{
public:
    static CustomMaterialPtr create() { return CustomMaterialPtr::create(); }

    /// Takes the name, shaders and render states of a definition, and adds its properties. Those
    /// that the material already has stay as they are, and so do its textures. A path without a
    /// suffix gets ".shader". Shader paths that name no resource start at the definition's folder
    /// or, without the flag, at the program's.
    void generate(const QString& definitionPath, bool pathsRelativeToDefinition);

    /// Empty for a file that can't be read or holds no JSON object.
    static QJsonObject loadDefinitionFile(const QString& path);
    void setRenderStatesFromJson(const QJsonObject& definition);

    /// By this name a stored world finds the definition again.
    QString getName() const { return name; }
    void setName(const QString& newName) { name = newName; }

    /// The material's own objects: a value that is edited in one shows at the next draw. Only a
    /// texture's new path needs more, namely setValue or setTextureWithUniform.
    const PropertyList& getProperties() const { return properties; }
    void setProperties(const PropertyList& newProperties);
    void clearProperties() { setProperties({}); }

    /// Sets every property of that name, and loads the image of a texture property.
    void setValue(const QString& propertyName, const QVariant& value);
    /// An image that can't be read leaves the sampler without a texture.
    void setTextureWithUniform(const QString& samplerName, const QString& path);
    /// Empty when there is none.
    QString getFirstTexturePropertyName() const;

    void begin(GlFunctions* gl, const ScenePtr& scene) override;

private:
    QString name;
    PropertyList properties;
};

} // namespace ovra
