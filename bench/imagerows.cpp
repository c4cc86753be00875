#include "editordriver.h"
#include "residentmemory.h"
#include "rows.h"

#include "core/projectrecord.h"
#include "editor/viewportcontext.h"
#include "io/materialfactory.h"
#include "mainwindow.h"
#include "materials/custommaterial.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "support/files.h"

namespace bench {
namespace {

/// As large as a user might find one, and small on the disk.
constexpr QSize hugeImage{16384, 16384};
/// What such an image may cost at most, once it has been made small enough to draw.
constexpr double allowedMegabytes = 300;

/// A cube whose material shows the image, if there is one.
void addTexturedCube(ovra::Scene& world, const QString& image)
{
    const ViewportContext context;
    const ovra::MeshNodePtr cube = ovra::MeshNode::create();
    cube->loadMesh(":/content/primitives/cube.obj");
    const ovra::CustomMaterialPtr material = createDefaultMaterial();
    if (!image.isEmpty())
        material->setValue("diffuseTexture", image);
    cube->setMaterial(material);
    world.rootNode->addChild(cube, false);
}

} // namespace

Comparison measureHugeImage()
{
    // The peak only grows, so all that the world without the image needs goes first.
    EditorDriver editor;
    editor.storeWorld("plain", [](ovra::Scene& world) { addTexturedCube(world, {}); });
    editor.timeOpen("plain");
    editor.close();
    const double without = peakResidentMemory();

    // Each of storing and opening reads the image once.
    editor.storeWorld("pictured", [](ovra::Scene& world) {
        const QString image = currentProject->getFilePath() + "/Textures/huge.png";
        addTexturedCube(world, test::writeLargePng(image, hugeImage));
    });
    editor.timeOpen("pictured");
    editor.close();
    return {peakResidentMemory(), without + allowedMegabytes,
            QString("without, and %1 MB").arg(allowedMegabytes)};
}

} // namespace bench
