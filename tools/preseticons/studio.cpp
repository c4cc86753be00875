/*
 * Photographs one mesh at a time in a scene that the constructor lights and aims once. For each
 * picture, photograph swaps in the mesh, material and angle of view, renders on black and on
 * white, lets cutOut clear the pixels that differ, and shrinks the result. Drawing needs a current
 * OpenGL context.
 */
#include "preseticons/studio.h"

#include "graphics/rendertarget.h"
#include "graphics/texture2d.h"
#include "render/scenerenderer.h"
#include "scenegraph/cameranode.h"
#include "scenegraph/lightnode.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"

#include <QtMath>

namespace art {
namespace {

// cutOut leaves hard edges, so their smoothness comes from the shrinking, which turns 4 by 4
// pixels into one of the icon.
constexpr int Supersampling = 4;
constexpr QVector3D Eye(3.6f, 3.3f, 5.6f);

void addLight(ovra::Scene& scene, const QVector3D& from, const QColor& color, float intensity)
{
    const ovra::LightNodePtr light = ovra::LightNode::create();
    light->lightType = ovra::LightType::Directional;
    light->setLocalRot(QQuaternion::rotationTo({0, 1, 0}, from));
    light->lightColor = color;
    light->intensity = intensity;
    scene.rootNode->addChild(light, false);
}

/// A frame is always opaque, so the subject is what two backgrounds leave the same.
QImage cutOut(const QImage& onBlack, const QImage& onWhite)
{
    // With premultiplied colours, the cleared pixels don't darken the rim when the picture is
    // shrunk.
    QImage subject = onBlack.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < subject.height(); ++y) {
        for (int x = 0; x < subject.width(); ++x) {
            if (onBlack.pixel(x, y) != onWhite.pixel(x, y))
                subject.setPixel(x, y, 0);
        }
    }
    return subject;
}

} // namespace

Studio::Studio()
    : m_scene(ovra::Scene::create()), m_subject(ovra::MeshNode::create()),
      m_renderer(ovra::SceneRenderer::create(false))
{
    m_scene->setAmbientColor({88, 88, 92});
    m_scene->shadowEnabled = false;
    m_scene->rootNode->addChild(m_subject, false);
    addLight(*m_scene, {-0.25f, 0.85f, 0.6f}, {255, 250, 240}, 0.95f);
    addLight(*m_scene, {1, 0.1f, -0.3f}, {200, 220, 255}, 0.2f);

    m_scene->setCamera(ovra::CameraNodePtr::create());
    m_scene->camera->setLocalPos(Eye);
    m_scene->camera->lookAt({});

    m_renderer->scene = m_scene;
    m_renderer->showLightBillboards = false;
}

QImage Studio::photograph(const QString& meshPath, const ovra::MaterialPtr& material, float radius,
                          int size)
{
    m_subject->loadMesh(meshPath);
    m_subject->setMaterial(material);
    // The angle just holds a ball of this radius around the origin. Eye is about 7.43 away, so a
    // radius of 1.06 gives 2 * 8.2, or 16.4 degrees. The radius must not exceed that distance, or
    // asin has no result.
    m_scene->camera->fov = 2 * qRadiansToDegrees(std::asin(radius / Eye.length()));

    const int fullSize = size * Supersampling;
    return cutOut(render(Qt::black, fullSize), render(Qt::white, fullSize))
        .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Studio::render(const QColor& background, int size)
{
    const ovra::RenderTargetPtr target = ovra::RenderTarget::create(size, size);
    target->addTexture(ovra::Texture2D::create(size, size, GL_RGBA));
    // The sky must be all that differs between the two renders, as cutOut takes any other change
    // for background.
    m_scene->setSkyColor(background);
    m_scene->update(0);
    m_renderer->renderSceneToTarget(target, m_scene->camera, true);
    return target->toImage();
}

} // namespace art
