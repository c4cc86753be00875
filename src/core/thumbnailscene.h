#pragma once

#include "core/types.h"
#include "graphics/boundingsphere.h"

#include <QImage>
#include <QVector>

/// A small studio in which models have their pictures taken. It is made, used and destroyed with
/// one OpenGL context current, and shares nothing with the open world.
class ThumbnailScene
{
public:
    static constexpr int pictureSize = 500;

    ThumbnailScene();

    /// The model, filling the picture. One that can't be read gives a null image, and failure,
    /// when given, says why.
    QImage render(const QString& modelPath, QString* failure = nullptr);

    /// The world-space spheres of the subtree's meshes, as their bones have posed them.
    static QVector<ovra::BoundingSphere> getBoundingSpheres(const ovra::SceneNodePtr& node);
    /// The largest radius among the subtree's meshes, before any transform. 0 without meshes.
    static float getMaxMeshRadius(const ovra::SceneNodePtr& node);

private:
    void addLight(const QString& name, const QVector3D& angles, const QColor& color);
    /// False when the model can't be read.
    bool prepareScene(const QString& modelPath, QString* failure);
    void cleanupScene();

    ovra::SceneRendererPtr renderer;
    ovra::RenderTargetPtr renderTarget;
    ovra::ScenePtr scene;
    ovra::CameraNodePtr camera;
    /// Holds the model, and brings it to the origin at a radius of 1.
    ovra::SceneNodePtr sceneNode;
};
