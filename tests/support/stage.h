#pragma once

#include "materials/custommaterial.h"
#include "render/scenerenderer.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "support/models.h"

#include <QOpenGLWidget>
#include <QTemporaryDir>

#include <functional>

namespace test {

/// The corners of the triangles that a click on the mesh is tested against, in the world, where
/// its skeleton, if any, has moved them.
std::vector<QVector3D> pickedCorners(const ovra::MeshNode& node);

/// A real OpenGL widget with a renderer and a scene, for tests that look at frames. Its context is
/// current between frames. An OpenGL error in a frame fails the test.
///
/// The scene starts with a black sky and no light, fog or effects, seen from (0, 0, 10) down -Z.
class Stage : private QOpenGLWidget
{
public:
    explicit Stage(const QSize& size = {200, 200}, bool supportsVr = false);
    ~Stage() override;

    /// A built-in primitive, about 2 units across.
    ovra::MeshNodePtr add(const QString& primitive, const QVector3D& position,
                          const ovra::MaterialPtr& material);
    /// A square of that half width in the plane z = depth, facing +Z.
    ovra::MeshNodePtr addWall(float halfWidth, float depth, const ovra::MaterialPtr& material);
    ovra::LightNodePtr addLight(ovra::LightType type, const QVector3D& position,
                                const QVector3D& direction = {0, 0, -1});
    void placeCamera(const QVector3D& position, const QVector3D& target);

    /// A material of a built-in definition: white, without highlights, and then with these values.
    static ovra::CustomMaterialPtr material(const QVariantMap& values = {},
                                            const QString& definition = "Default");
    /// Shows its colour whatever the light.
    static ovra::CustomMaterialPtr glowing(const QColor& color);
    /// A material of a definition of its own, whose surface() has this body.
    ovra::CustomMaterialPtr customMaterial(const QByteArray& surface, QJsonObject definition = {},
                                           const QByteArray& declarations = {});
    /// An image file of these colours, in horizontal bands from top to bottom.
    QString imageFile(const QList<QColor>& bands);

    /// Updates the scene and returns the screen frame, with its alpha.
    QImage frame(float dt = 0);
    /// The widget's picture after any drawing.
    QImage paint(const std::function<void()>& draw);
    /// Where a point of the world was in the last frame.
    QPoint pixelOf(const QVector3D& point) const;
    /// The colour there in a new frame.
    QColor colorAt(const QVector3D& point);
    /// What is wrong with the frame as a picture of the meshes, which are drawn lighter than the
    /// sky, and whose triangles lie within the bounds: something drawn outside them, or a click
    /// that misses the meshes where they are drawn or meets them where nothing is. A click
    /// through the middle of what is drawn is among those tried, or, for meshes that stand
    /// apart, a click through each of those points. Empty when nothing is wrong.
    QString misdrawn(const QImage& frame, const QList<ovra::MeshNodePtr>& meshes, const Box& bounds,
                     const QVector<QVector3D>& middles = {}) const;

    ovra::Viewport viewport;
    ovra::ScenePtr scene;
    ovra::SceneRendererPtr renderer;
    QTemporaryDir folder;

private:
    void paintGL() override;

    std::function<void()> drawing;
    int fileCount = 0;
};

} // namespace test
