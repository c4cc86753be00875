#include "materials/custommaterial.h"

#include "core/filereading.h"
#include "core/paths.h"
#include "graphics/texture2d.h"
#include "materials/materialdefinition.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace ovra {
namespace {

/// Nothing is ever bound here. A sampler without a texture is pointed at it, or it would read
/// whatever the material before had left on its unit.
constexpr int emptyTextureUnit = 15;

QString toggleOf(const Property& property)
{
    return property.type == PropertyType::Texture
               ? static_cast<const TextureProperty&>(property).toggle
               : QString();
}

/// Materials may share a program only if they overwrite the same uniforms before they draw.
QString programVariantOf(const PropertyList& properties)
{
    QString variant;
    for (const PropertyPtr& property : properties) {
        variant += property->uniform + ' ' + toggleOf(*property) + ' '
                   + QString::number(int(property->type)) + '\n';
    }
    return variant;
}

bool haveSameValue(const Property& a, const Property& b)
{
    return a.getValue() == b.getValue()
           && (a.type != PropertyType::Texture
               || static_cast<const TextureProperty&>(a).toggleValue
                      == static_cast<const TextureProperty&>(b).toggleValue);
}

bool setSameUniforms(const PropertyPtr& a, const PropertyPtr& b)
{
    return a->type == b->type && a->uniform == b->uniform && toggleOf(*a) == toggleOf(*b);
}

/// The file that a definition names: a built-in one as it stands. Without a folder to keep to, a
/// path starts at the program's folder, as the program's own definitions have it. Otherwise it
/// starts at the definition's, and a file outside the folder counts as missing.
QString resolveDefinedPath(const QString& path, const QString& definitionPath,
                           const QString& filesFolder)
{
    if (path.isEmpty() || path.startsWith(':'))
        return path;
    if (filesFolder.isEmpty())
        return getAbsoluteAssetPath(path);
    return fileWithin(QFileInfo(definitionPath).absoluteDir().filePath(path), filesFolder);
}

} // namespace

/// A definition file, parsed once for all the materials that are made from it.
struct CustomMaterial::Definition
{
    QString fileVersion;
    QString name;
    QString vertexPath;
    QString fragmentPath;
    RenderStates states;
    /// Entries of unknown types included.
    int uniformCount = 0;
    PropertyList properties;
    QList<Binding> bindings;
    QString programVariant;
    /// Where its shaders and what they include must lie; empty for the program's own.
    QString filesFolder;
};

std::shared_ptr<const CustomMaterial::Definition>
CustomMaterial::loadDefinition(const QString& path, const QString& filesFolder)
{
    using Cache = QHash<QPair<QString, QString>, std::shared_ptr<const Definition>>;
    auto& known = GpuContext::current()->cache<Cache>()[{path, filesFolder}];
    // A definition that isn't the folder's is read as one that isn't there.
    const bool readable = filesFolder.isEmpty() || !fileWithin(path, filesFolder).isEmpty();
    const QString fileVersion = readable ? fileVersionKey(path) : QString();
    if (known && known->fileVersion == fileVersion)
        return known;

    const QJsonObject json = readable ? loadDefinitionFile(path) : QJsonObject();
    const auto definedPath = [&](const QString& file) {
        return resolveDefinedPath(file, path, filesFolder);
    };
    const auto parsed = std::make_shared<Definition>();
    parsed->fileVersion = fileVersion;
    parsed->name = json["name"].toString();
    parsed->vertexPath = definedPath(json["vertex_shader"].toString());
    parsed->fragmentPath = definedPath(json["fragment_shader"].toString());
    parsed->states = readRenderStates(json);
    parsed->uniformCount = json["uniforms"].toArray().size();
    parsed->properties = readProperties(json);
    // A first texture is a file as the shaders are, so that the panel's picture of it, and the
    // path that a save stores, name the same file, and only one that may be read.
    for (const PropertyPtr& property : qAsConst(parsed->properties)) {
        if (property->type == PropertyType::Texture) {
            QString& texture = static_cast<TextureProperty&>(*property).value;
            texture = definedPath(texture);
        }
    }
    parsed->filesFolder = filesFolder;
    // A material that changes one of them copies the list, and with it any room to spare.
    parsed->properties.squeeze();
    parsed->bindings = bindingsOf(parsed->properties);
    parsed->programVariant = programVariantOf(parsed->properties);
    return known = parsed;
}

QJsonObject CustomMaterial::loadDefinitionFile(const QString& path)
{
    return QJsonDocument::fromJson(readSourceFile(path)).object();
}

void CustomMaterial::setRenderStatesFromJson(const QJsonObject& json)
{
    RenderStates::operator=(readRenderStates(json));
}

void CustomMaterial::generate(const QString& definitionPath, bool pathsRelativeToDefinition,
                              const QString& filesFolder)
{
    const bool hasSuffix = !QFileInfo(definitionPath).suffix().isEmpty();
    const QString path = hasSuffix ? definitionPath : definitionPath + ".shader";
    const QString ownFolder = QFileInfo(path).absolutePath();
    definition = loadDefinition(path, !pathsRelativeToDefinition ? QString()
                                      : filesFolder.isEmpty()    ? ownFolder
                                                                 : filesFolder);
    name = definition->name;
    RenderStates::operator=(definition->states);
    addMissingProperties(*definition);
    bindProperties();
}

CustomMaterialPtr CustomMaterial::duplicate() const
{
    const auto copy = CustomMaterialPtr::create(*this);
    for (auto& change : copy->changes)
        change.second = copyProperty(*change.second);
    if (ownsProperties) {
        for (PropertyPtr& property : copy->properties)
            property = copyProperty(*property);
    }
    return copy;
}

const Property& CustomMaterial::propertyAt(int index) const
{
    for (const auto& [position, property] : changes) {
        if (position == index)
            return *property;
    }
    return *properties.at(index);
}

PropertyList CustomMaterial::sharedProperties() const
{
    PropertyList result = properties;
    for (const auto& [position, property] : changes)
        result[position] = property;
    return result;
}

const PropertyList& CustomMaterial::getProperties()
{
    if (!ownsProperties) {
        PropertyList own = sharedProperties();
        for (int i = 0; i < own.size(); ++i) {
            if (own.at(i) == properties.at(i))
                own[i] = copyProperty(*own.at(i));
        }
        properties = own;
        changes.clear();
        ownsProperties = true;
    }
    return properties;
}

void CustomMaterial::addMissingProperties(const Definition& source)
{
    if (properties.isEmpty()) {
        properties = source.properties;
        changes.clear();
        ownsProperties = false;
        return;
    }

    // A definition may use a name twice, so each existing property stands for one entry only.
    QHash<QString, int> unclaimed;
    for (const PropertyPtr& property : qAsConst(properties))
        ++unclaimed[property->name];

    for (const PropertyPtr& entry : source.properties) {
        if (unclaimed.value(entry->name) > 0)
            --unclaimed[entry->name];
        else if (properties.size() < source.uniformCount)
            properties.append(ownsProperties ? copyProperty(*entry) : entry);
    }
}

QList<CustomMaterial::Binding> CustomMaterial::bindingsOf(const PropertyList& properties)
{
    QList<Binding> result;
    for (const PropertyPtr& property : properties)
        result.append({Uniform(property->uniform), Uniform(toggleOf(*property))});
    return result;
}

void CustomMaterial::bindProperties()
{
    bound = true;
    if (!definition) {
        bindings = bindingsOf(properties);
        return;
    }
    const bool asDefined =
        std::equal(properties.cbegin(), properties.cend(), definition->properties.cbegin(),
                   definition->properties.cend(), setSameUniforms);
    bindings = asDefined ? definition->bindings : bindingsOf(properties);
    program =
        loadShaderProgram(definition->vertexPath, definition->fragmentPath,
                          asDefined ? definition->programVariant : programVariantOf(properties),
                          definition->filesFolder);
}

void CustomMaterial::setProperties(const PropertyList& newProperties)
{
    properties = newProperties;
    changes.clear();
    ownsProperties = true;
    bound = false;
}

void CustomMaterial::setValue(const QString& propertyName, const QVariant& value)
{
    for (int i = 0; i < properties.size(); ++i) {
        const PropertyPtr& listed = properties.at(i);
        if (listed->name != propertyName)
            continue;
        const auto change = std::find_if(changes.begin(), changes.end(),
                                         [&](const auto& entry) { return entry.first == i; });
        if (ownsProperties || change != changes.end()) {
            (ownsProperties ? listed : change->second)->setValue(value);
        } else {
            const PropertyPtr changed = copyProperty(*listed);
            changed->setValue(value);
            if (!haveSameValue(*changed, *listed))
                changes.append({i, changed});
        }
        if (listed->type == PropertyType::Texture)
            setTextureWithUniform(listed->uniform, value.toString());
    }
}

void CustomMaterial::setTextureWithUniform(const QString& samplerName, const QString& path)
{
    addTexture(samplerName, path.isEmpty() ? Texture2DPtr() : Texture2D::loadShared(path));
}

QString CustomMaterial::getFirstTexturePropertyName() const
{
    for (const PropertyPtr& property : properties) {
        if (property->type == PropertyType::Texture)
            return property->name;
    }
    return {};
}

void CustomMaterial::begin(GlFunctions* gl, const ScenePtr& scene)
{
    if (!program)
        return;
    if (!bound)
        bindProperties();
    Material::begin(gl, scene);
    for (int i = 0; i < properties.size(); ++i)
        setUniformFromProperty(propertyAt(i), bindings.at(i));
}

void CustomMaterial::setUniformFromProperty(const Property& property, const Binding& binding)
{
    switch (property.type) {
    case PropertyType::Bool:
        program->set(binding.uniform, int(static_cast<const BoolProperty&>(property).value));
        break;
    case PropertyType::Float:
        program->set(binding.uniform, static_cast<const FloatProperty&>(property).value);
        break;
    case PropertyType::Color:
        program->set(binding.uniform,
                     toRgbVector(static_cast<const ColorProperty&>(property).value));
        break;
    case PropertyType::Texture: {
        const bool held = !getTexture(property.uniform).isNull();
        program->set(binding.toggle,
                     int(held && static_cast<const TextureProperty&>(property).toggleValue));
        if (!held)
            program->set(binding.uniform, emptyTextureUnit);
        break;
    }
    default:
        break;
    }
}

} // namespace ovra
