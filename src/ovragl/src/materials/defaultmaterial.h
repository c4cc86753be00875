#pragma once

#include "materials/material.h"

#include <QColor>

namespace ovra {

/// The lit material that needs no definition file: colours, shininess and four optional textures.
class DefaultMaterial : public Material
{
public:
    DefaultMaterial();

    void setAmbientColor(const QColor& color) { ambientColor = color; }
    void setDiffuseColor(const QColor& color) { diffuseColor = color; }
    void setSpecularColor(const QColor& color) { specularColor = color; }
    QColor getDiffuseColor() const { return diffuseColor; }
    QColor getSpecularColor() const { return specularColor; }

    void setShininess(float value) { shininess = value; }
    void setTextureScale(float value) { textureScale = value; }
    void setNormalIntensity(float value) { normalIntensity = value; }
    void setReflectionInfluence(float value) { reflectionInfluence = value; }
    float getShininess() const { return shininess; }
    float getTextureScale() const { return textureScale; }
    float getNormalIntensity() const { return normalIntensity; }
    float getReflectionInfluence() const { return reflectionInfluence; }

    // Null empties the slot.
    void setDiffuseTexture(const Texture2DPtr& texture);
    void setNormalTexture(const Texture2DPtr& texture);
    void setSpecularTexture(const Texture2DPtr& texture);
    /// An equirectangular picture of the surroundings.
    void setReflectionTexture(const Texture2DPtr& texture);

    // The file of each slot's texture; empty for an empty slot.
    QString getDiffuseTextureSource() const;
    QString getNormalTextureSource() const;
    QString getSpecularTextureSource() const;
    QString getReflectionTextureSource() const;

    void begin(GlFunctions* gl, const ScenePtr& scene) override;

private:
    QString getTextureSource(const QString& samplerName) const;

    QColor ambientColor = Qt::black;
    QColor diffuseColor = Qt::white;
    QColor specularColor{20, 20, 20};
    float shininess = 20;
    float textureScale = 1;
    float normalIntensity = 1;
    float reflectionInfluence = 0;
};

} // namespace ovra
