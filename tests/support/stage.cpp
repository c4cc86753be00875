/*
 * Builds small scenes in a real OpenGL widget, reads back the pixels it paints and holds a picture
 * against the scene's ray casting. Drawing goes through paint(), which stores a function in
 * drawing and grabs the framebuffer; Qt then calls paintGL(), which runs it. frame() sends the
 * scene's update and render that way, and colorAt() reads such a frame at the pixel that pixelOf()
 * finds. The constructor, paint() and the destructor each make the context current, so GL objects
 * can be made and freed between frames.
 */
#include "support/stage.h"

#include "core/paths.h"
#include "graphics/gpucontext.h"
#include "graphics/mesh.h"
#include "postprocesses/postprocesschain.h"
#include "support/files.h"

#include <QJsonDocument>
#include <QtTest>

using namespace ovra;

namespace test {

std::vector<QVector3D> pickedCorners(const MeshNode& node)
{
    std::vector<QVector3D> corners;
    for (const Triangle& triangle : node.getMesh()->posedTriangles().triangles) {
        for (const QVector3D& corner : {triangle.a, triangle.b, triangle.c})
            corners.push_back(node.globalTransform.map(corner));
    }
    return corners;
}

Stage::Stage(const QSize& size, bool supportsVr)
{
    setFormat(surfaceFormat());
    resize(size);
    viewport.width = size.width();
    viewport.height = size.height();
    // This makes the context and the framebuffer without showing the widget.
    grabFramebuffer();
    makeCurrent();

    scene = Scene::create();
    scene->setSkyColor(Qt::black);
    scene->setAmbientColor(Qt::black);
    scene->fogEnabled = false;
    scene->setCamera(CameraNodePtr::create());
    placeCamera({0, 0, 10}, {});

    renderer = SceneRenderer::create(supportsVr);
    renderer->scene = scene;
    renderer->getPostProcessChain()->clearPostProcesses();
}

Stage::~Stage()
{
    // Members are destroyed after this body but before the widget's base class, so the context
    // still exists and is current while the scene and the renderer go.
    makeCurrent();
}

MeshNodePtr Stage::add(const QString& primitive, const QVector3D& position,
                       const MaterialPtr& material)
{
    const MeshNodePtr node = MeshNode::create();
    node->loadMesh(":/content/primitives/" + primitive + ".obj");
    node->setMaterial(material);
    node->setLocalPos(position);
    scene->rootNode->addChild(node, false);
    return node;
}

MeshNodePtr Stage::addWall(float halfWidth, float depth, const MaterialPtr& material)
{
    const MeshNodePtr wall = add("plane", {0, 0, depth}, material);
    // A quarter turn about X takes the plane's +Y side to +Z. The wall's height then comes from
    // the plane's local Z, which is why X and Z are scaled and Y is not.
    wall->setLocalRot(QQuaternion::fromEulerAngles(90, 0, 0));
    wall->setLocalScale({halfWidth, 1, halfWidth});
    wall->castShadow = false;
    return wall;
}

LightNodePtr Stage::addLight(LightType type, const QVector3D& position, const QVector3D& direction)
{
    const LightNodePtr light = LightNode::create();
    light->lightType = type;
    light->setLocalPos(position);
    // An unturned light shines down -Y, and this turns that onto the direction asked for. The
    // default (0, 0, -1) gives a quarter turn about X.
    light->setLocalRot(QQuaternion::rotationTo({0, -1, 0}, direction));
    scene->rootNode->addChild(light, false);
    return light;
}

void Stage::placeCamera(const QVector3D& position, const QVector3D& target)
{
    scene->camera->setLocalPos(position);
    scene->camera->lookAt(target);
}

CustomMaterialPtr Stage::material(const QVariantMap& values, const QString& definition)
{
    const CustomMaterialPtr material = CustomMaterial::create();
    material->generate(getAbsoluteAssetPath("app/shader_defs/" + definition), false);
    material->setValue("diffuseColor", QColor(Qt::white));
    material->setValue("specularColor", QColor(Qt::black));
    // The caller's values come after the defaults, so a diffuseColor among them wins over white.
    for (auto value = values.begin(); value != values.end(); ++value)
        material->setValue(value.key(), *value);
    return material;
}

CustomMaterialPtr Stage::glowing(const QColor& color)
{
    // With black diffuse here and the black specular from material(), only the emission is left to
    // give a colour.
    return material({{"diffuseColor", QColor(Qt::black)}, {"emissionColor", color}});
}

CustomMaterialPtr Stage::customMaterial(const QByteArray& surface, QJsonObject definition,
                                        const QByteArray& declarations)
{
    // Images and materials share one counter, so no file name comes twice in a stage: custom1,
    // then image2.
    const QString name = QString("custom%1").arg(++fileCount);
    writeFile(folder.filePath(name + ".frag"), "#pragma include <surface.frag>\n" + declarations
                                                   + "\nvoid surface(inout Material material) {"
                                                   + surface + "}\n");
    definition["name"] = name;
    definition["vertex_shader"] = ":/assets/shaders/surface.vert";
    definition["fragment_shader"] = name + ".frag";

    const CustomMaterialPtr material = CustomMaterial::create();
    material->generate(
        writeFile(folder.filePath(name + ".shader"), QJsonDocument(definition).toJson()), true);
    return material;
}

QString Stage::imageFile(const QList<QColor>& bands)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Integer division shares out the rows: of three bands in 32 rows, the first gets rows 0
        // to 10, the second 11 to 21 and the third 22 to 31. The list must hold at least one
        // colour.
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, bands[y * bands.size() / image.height()]);
    }
    const QString path = folder.filePath(QString("image%1.png").arg(++fileCount));
    image.save(path);
    return path;
}

QImage Stage::frame(float dt)
{
    return paint([&] {
        scene->update(dt);
        renderer->renderScene(dt, viewport);
    });
}

QImage Stage::paint(const std::function<void()>& draw)
{
    QImage image(size(), QImage::Format_RGBA8888);
    // The function refers to locals of this call, so it is cleared after the grab; a later repaint
    // by Qt must not run it.
    drawing = [&] {
        draw();
        currentGl()->glReadPixels(0, 0, width(), height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        // On failure this leaves only the lambda: the test is marked failed, and paint() still
        // returns its image.
        QCOMPARE(currentGl()->glGetError(), GLenum(GL_NO_ERROR));
    };
    grabFramebuffer();
    drawing = {};
    makeCurrent();
    // OpenGL reads the bottom row first, while a QImage starts at the top.
    return image.mirrored();
}

void Stage::paintGL()
{
    if (drawing)
        drawing();
}

QPoint Stage::pixelOf(const QVector3D& point) const
{
    // Mapping divides by w, which gives -1 to 1 across the view. In a frame 200 pixels wide, x = 0
    // lands on pixel 100; y is flipped, as pixels count downwards.
    const QVector3D onScreen = (scene->camera->projMatrix * scene->camera->viewMatrix).map(point);
    return {int((1 + onScreen.x()) / 2 * float(width())),
            int((1 - onScreen.y()) / 2 * float(height()))};
}

QColor Stage::colorAt(const QVector3D& point)
{
    const QImage image = frame();
    return image.pixelColor(pixelOf(point));
}

QString Stage::misdrawn(const QImage& frame, const QList<MeshNodePtr>& meshes, const Box& bounds,
                        const QVector<QVector3D>& middles) const
{
    const auto at = [](const QPoint& pixel) {
        return QString("(%1, %2)").arg(pixel.x()).arg(pixel.y());
    };
    // The neighbours of a pixel at the border lie outside the frame. They count as unlit and are
    // never read.
    const auto isLit = [&](const QPoint& pixel) {
        return frame.rect().contains(pixel) && qGray(frame.pixel(pixel)) >= 128;
    };

    // What is drawn lies within the bounds on the screen.
    QRect onScreen;
    for (const QVector3D& corner : cornersOf(bounds))
        onScreen |= QRect(pixelOf(corner), QSize(1, 1));
    // One pixel of slack on each side allows for pixelOf() cutting off fractions.
    onScreen.adjust(-1, -1, 1, 1);
    QPointF sum;
    int lit = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (!isLit({x, y}))
                continue;
            if (!onScreen.contains(x, y))
                return "Drawn outside its bounds at " + at({x, y});
            sum += QPointF(x, y);
            ++lit;
        }
    }
    if (lit <= 10)
        return QString("Only %1 pixels are drawn").arg(lit);

    const QMatrix4x4 toWorld = (scene->camera->projMatrix * scene->camera->viewMatrix).inverted();
    const auto clickHits = [&](const QPoint& pixel) {
        // The ray goes through the pixel's centre, from the near plane at -1 to the far plane at
        // 1. Pixel 100 of 200 gives x = 0.005.
        const QPointF device(2 * (pixel.x() + 0.5) / frame.width() - 1,
                             1 - 2 * (pixel.y() + 0.5) / frame.height());
        QList<RayHit> hits;
        scene->rayCast(toWorld.map(QVector3D(device.x(), device.y(), -1)),
                       toWorld.map(QVector3D(device.x(), device.y(), 1)), hits);
        return !hits.isEmpty() && meshes.contains(hits.first().hitNode.dynamicCast<MeshNode>());
    };
    // The centre of all lit pixels serves for one solid shape. Between meshes that stand apart it
    // would fall into the gap, so their own middles replace it.
    QVector<QPoint> aims{(sum / lit).toPoint()};
    if (!middles.isEmpty()) {
        aims.clear();
        for (const QVector3D& middle : middles)
            aims << pixelOf(middle);
    }
    for (const QPoint& middle : aims) {
        if (!isLit(middle) || !clickHits(middle))
            return "A click through the middle of what is drawn, at " + at(middle) + ", misses it";
    }
    for (int y = 0; y < frame.height(); y += 3) {
        for (int x = 0; x < frame.width(); x += 3) {
            // The edges of what is drawn may go either way.
            const QPoint pixel(x, y);
            // A pixel is tried only if its four neighbours are lit or unlit as it is, which leaves
            // out outlines, where rasterising and ray casting may round differently.
            const bool around[] = {isLit(pixel + QPoint(-1, 0)), isLit(pixel + QPoint(1, 0)),
                                   isLit(pixel + QPoint(0, -1)), isLit(pixel + QPoint(0, 1))};
            if (std::all_of(std::begin(around), std::end(around),
                            [&](bool other) { return other == isLit(pixel); })
                && clickHits(pixel) != isLit(pixel))
                return (isLit(pixel) ? "A click misses what is drawn at "
                                     : "A click meets what isn't drawn at ")
                       + at(pixel);
        }
    }
    return {};
}

} // namespace test
