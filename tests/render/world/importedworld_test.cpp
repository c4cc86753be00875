// A world from someone else's archive, opened as Import World opens it, reads nothing outside its
// own folder for its material definitions.

#include "io/binaryjson.h"
#include "materials/custommaterial.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "storage/desktop/desktopsupport.h"
#include "storage/shelf.h"
#include "support/files.h"
#include "support/reach.h"
#include "widgets/desktop/projectmanager.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace test;

namespace {

// The material carries nothing but the definition's name, so its shaders and texture have to come
// from the file of that name in the world's Shaders folder.
QJsonObject meshNode(const QString& name, const QString& mesh, const QString& definition,
                     float height)
{
    return {{"name", name},
            {"type", "mesh"},
            {"mesh", ":/content/primitives/" + mesh + ".obj"},
            {"pos", QJsonObject{{"x", 0}, {"y", height}, {"z", 0}}},
            {"material", QJsonObject{{"name", definition}}}};
}

// Puts the three paths in as given, whether absolute, relative or a resource. Without a texture
// the uniform is still declared, with an empty value.
QByteArray definition(const QString& vertex, const QString& fragment, const QString& texture = {})
{
    const QJsonObject image{
        {"name", "image"}, {"uniform", "u_image"}, {"type", "texture"}, {"value", texture}};
    return QJsonDocument(QJsonObject{{"vertex_shader", vertex},
                                     {"fragment_shader", fragment},
                                     {"uniforms", QJsonArray{image}}})
        .toJson();
}

// qFatal ends the program, so callers never get a null mesh and need no check.
ovra::MeshNodePtr meshNamed(const ovra::ScenePtr& scene, const QString& name)
{
    for (const ovra::MeshNodePtr& mesh : scene->meshes) {
        if (mesh->getName() == name)
            return mesh;
    }
    qFatal("There is no mesh %s", qPrintable(name));
}

// Null if the mesh has another kind of material, which the test rules out before it uses the
// result.
ovra::CustomMaterialPtr materialOf(const ovra::MeshNodePtr& mesh)
{
    return mesh->getMaterial().dynamicCast<ovra::CustomMaterial>();
}

} // namespace

class ImportedWorldTest : public QObject
{
    Q_OBJECT

private slots:
    void itsDefinitionsReadNothingOutside()
    {
        const QTemporaryDir outside;
        writeSecrets(outside.path());
        const QString name = "Borrowed";
        // Where Import World will put the world's definitions.
        const QDir shaders(worldFolder(name) + "/Shaders");

        // The floor's definition names files outside by an absolute path and up and out of the
        // world; the box's own reads a shader beside it.
        Shelf elsewhere;
        // The box stands on the floor, its centre 1 above it. Fog is off so that it cannot tint
        // the colour read from the frame.
        const QJsonObject root{{"children", QJsonArray{meshNode("Floor", "plane", "Leaky", 0),
                                                       meshNode("Box", "cube", "Own", 1)}}};
        const auto made = elsewhere.store().create(
            name,
            *BinaryJson::encode(
                {{"scene", QJsonObject{{"rootNode", root}, {"fogEnabled", false}}}}),
            yes);
        VERIFY_OK(made);
        const QString folder = made->value().getFilePath();
        writeFile(folder + "/Shaders/Leaky.shader",
                  definition(outside.filePath("secret.vert"),
                             shaders.relativeFilePath(outside.filePath("secret.frag")),
                             outside.filePath("secret.png")));
        writeFile(folder + "/Shaders/Own.shader",
                  definition(":/assets/shaders/surface.vert", "own.frag"));
        // Emits pure green whatever the lighting, so the pixel shows whether this shader was the
        // one used.
        writeFile(folder + "/Shaders/own.frag",
                  "#pragma include <surface.frag>\n"
                  "void surface(inout Material material) { material.emission = vec3(0, 1, 0); }\n");
        const QString archive = elsewhere.path("world.zip");
        VERIFY_OK(elsewhere.store().exportArchive(made->value().getProjectGuid(), archive));

        // Set up after the outside files and the archive are written and before the import, so
        // that the import, the drawing and the panel all fall within its span.
        OpenedFiles opened(outside.path());
        const Messages messages;
        Editor editor(Editor::OnDesktop);
        editor.find<ProjectManager>()->importProjectFromFile(archive);
        QVERIFY(editor.scene());
        QCOMPARE(currentProject->getFilePath(), worldFolder(name));

        const ovra::MeshNodePtr floorMesh = meshNamed(editor.scene(), "Floor");
        const ovra::CustomMaterialPtr floor = materialOf(floorMesh);
        const ovra::CustomMaterialPtr box = materialOf(meshNamed(editor.scene(), "Box"));
        QVERIFY(floor && box);
        // The floor is left without a working program, as its sources lie outside, while the box
        // beside it still gets its own.
        QVERIFY(!floor->program->isLinked());
        QVERIFY(box->program->isLinked());
        const QImage frame = editor.drawFrame();
        // A point on the front face of the box, which reaches from 0 to 2 in height and to z = 1.
        const QColor boxColor = frame.pixelColor(editor.toViewport({0.5f, 1.5f, 1}));
        QVERIFY2(boxColor.green() > 200 && boxColor.red() < 60 && boxColor.blue() < 60,
                 qPrintable(boxColor.name()));

        // The panel shows the floor's first texture.
        editor->sceneNodeSelected(floorMesh);
        QCOMPARE(opened.take(), QStringList());
        QCOMPARE(messages.containing(secretMark), QStringList());
        // The path to the outside picture is not kept in the property either, so nothing can load
        // it later from there.
        QCOMPARE(floor->getProperties().first()->getValue().toString(), QString());
    }
};

TARNWICK_TEST_MAIN(ImportedWorldTest)
#include "importedworld_test.moc"
