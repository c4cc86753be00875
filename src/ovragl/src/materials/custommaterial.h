#pragma once

#include "animation/property.h"
#include "materials/material.h"

#include <QJsonObject>

#include <memory>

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

    /// A material like this one, with properties of its own. They must all be of the types that
    /// a definition can have.
    CustomMaterialPtr duplicate() const;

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
    /// What a property sets in the program.
    struct Binding
    {
        Uniform uniform;
        /// For a texture: the flag that says whether there is one.
        Uniform toggle;
    };
    struct Definition;

    static std::shared_ptr<const Definition> loadDefinition(const QString& path,
                                                            bool pathsRelativeToDefinition);
    static QList<Binding> bindingsOf(const PropertyList& properties);

    void addMissingProperties(const Definition& source);
    /// Picks the program and the bindings that go with the present properties.
    void bindProperties();
    void setUniformFromProperty(const Property& property, const Binding& binding);

    QString name;
    PropertyList properties;
    std::shared_ptr<const Definition> definition;
    /// One for each property, while bound is set.
    QList<Binding> bindings;
    bool bound = false;
};

} // namespace ovra
