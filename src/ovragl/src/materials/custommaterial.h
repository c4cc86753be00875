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
    /// suffix gets ".shader". The paths of shaders and first textures that name no resource start
    /// at the program's folder, for the program's own definitions, or with the flag at the
    /// definition's.
    ///
    /// With the flag, the definition and every file that it names or includes are read only where
    /// they lie in filesFolder (a world's folder), or without one in the definition's own folder.
    /// One outside, by an absolute path, by ".." or through a link, counts as missing and is never
    /// opened: a definition that came with a world reads nothing else of the machine.
    void generate(const QString& definitionPath, bool pathsRelativeToDefinition,
                  const QString& filesFolder = {});

    /// A material like this one. The properties that this one has changed are copied, and must be
    /// of the types that a definition can have; the others stay shared.
    CustomMaterialPtr duplicate() const;

    /// Empty for a file that can't be read or holds no JSON object.
    static QJsonObject loadDefinitionFile(const QString& path);
    void setRenderStatesFromJson(const QJsonObject& definition);

    /// By this name a stored world finds the definition again.
    QString getName() const { return name; }
    void setName(const QString& newName) { name = newName; }

    /// The properties, each made the material's own object first, for panels and undo to edit in
    /// place: a value that is edited in one shows at the next draw. Only a texture's new path
    /// needs more, namely setValue or setTextureWithUniform.
    const PropertyList& getProperties();
    /// The same properties, to read. One that the material has never changed is its definition's
    /// object, which every material of that definition shares: change nothing through this list.
    PropertyList sharedProperties() const;
    /// The material takes these objects as its own, to edit in place.
    void setProperties(const PropertyList& newProperties);
    void clearProperties() { setProperties({}); }

    /// Sets every property of that name, and loads the image of a texture property. A value that
    /// differs from a shared property's gives the material its own copy of that one.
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

    /// An empty filesFolder is for the program's own definitions.
    static std::shared_ptr<const Definition> loadDefinition(const QString& path,
                                                            const QString& filesFolder);
    static QList<Binding> bindingsOf(const PropertyList& properties);

    void addMissingProperties(const Definition& source);
    /// Its changed value, if it has one, else the shared one.
    const Property& propertyAt(int index) const;
    /// Picks the program and the bindings that go with the present properties.
    void bindProperties();
    void setUniformFromProperty(const Property& property, const Binding& binding);

    QString name;
    /// A material shares its definition's list of properties, so that a world of many meshes holds
    /// each value once, until getProperties gives it a list of its own.
    PropertyList properties;
    /// Until then, the properties whose values differ from the shared ones, with their positions.
    QVector<QPair<int, PropertyPtr>> changes;
    bool ownsProperties = false;
    std::shared_ptr<const Definition> definition;
    /// One for each property, while bound is set.
    QList<Binding> bindings;
    bool bound = false;
};

} // namespace ovra
