// Material definitions, shaders, presets and images that are broken or absurd.

#include "core/assetmanager.h"
#include "editor/viewportcontext.h"
#include "graphics/texture2d.h"
#include "io/materialfactory.h"
#include "io/materialpreset.h"
#include "materials/custommaterial.h"
#include "robustness/ordeal.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "storage/desktop/desktopsupport.h"
#include "storage/shelf.h"
#include "support/files.h"
#include "support/images.h"
#include "widgets/presets/presettabs.h"

#include <QBuffer>
#include <QtEndian>

using namespace ovra;
using namespace test;

namespace {

/// Contents by file name.
using Files = QMap<QString, QByteArray>;

/// As a file's content, it stands for 1.9 GB of zeros, which an archive holds in 2 MB.
const QByteArray gigabytes = "gigabytes";

// A shader that is fine, so that a row which spoils only the uniforms is not refused for its
// shader.
const QByteArray plainSurface =
    "#pragma include <surface.frag>\nvoid surface(inout Material material) {}\n";

// Builds a definition together with the fragment shader it names. The uniforms are pasted between
// the brackets as they are, so they must be JSON values parted by commas, or nothing at all.
Files definition(const QByteArray& uniforms, const QByteArray& shader = plainSurface)
{
    return {{"bad.frag", shader},
            {"Bad.shader", R"({"vertex_shader": ":/assets/shaders/surface.vert",
                               "fragment_shader": "bad.frag", "uniforms": [)"
                               + uniforms + "]}"}};
}

// Makes uniforms p0, p1 and so on, each with a name of its own, so that none can be dropped as a
// duplicate.
QByteArray manyUniforms(int count, const QByteArray& type)
{
    QByteArrayList uniforms;
    for (int i = 0; i < count; ++i) {
        const QString name = QString("p%1").arg(i);
        const QJsonObject uniform{{"name", name}, {"uniform", name}, {"type", QString(type)}};
        uniforms.append(QJsonDocument(uniform).toJson(QJsonDocument::Compact));
    }
    // No brackets here, since the definition adds them around the list.
    return uniforms.join(',');
}

/// Each file includes the next so many times.
Files includeChain(int length, int times, const QByteArray& last = {})
{
    // The shader includes 0.glsl, each file up to the last includes its successor the given number
    // of times, and the last holds the given text. With length 2 and times 3, 2.glsl is reached 9
    // times.
    const auto name = [](int i) { return QByteArray::number(i) + ".glsl"; };
    const auto include = [&](int i) { return "#pragma include \"" + name(i) + "\"\n"; };
    Files files = definition({}, include(0) + plainSurface);
    for (int i = 0; i < length; ++i)
        files.insert(name(i), QByteArray(include(i + 1)).repeated(times));
    files.insert(name(length), last);
    return files;
}

// One bit per pixel and all of one value, so that even enormous sizes are cheap to make here and
// give small files.
QByteArray encoded(const char* format, const QSize& size = {64, 64})
{
    QImage image(size, QImage::Format_Mono);
    image.fill(0);
    QBuffer file;
    image.save(&file, format);
    return file.data();
}

QByteArray jpegThatClaims(quint16 side)
{
    QByteArray file = encoded("JPEG");
    // In a baseline JPEG the frame header is the marker FF C0, two bytes of length and one of
    // precision, then height and width. Offset 5 is therefore the height, and the width follows
    // two bytes later. The pixel data remains that of 64 by 64.
    char* sizes = file.data() + file.indexOf("\xFF\xC0") + 5;
    qToBigEndian(side, sizes);
    qToBigEndian(side, sizes + 2);
    return file;
}

QByteArray drawing(const QByteArray& side)
{
    return "<svg width='" + side + "' height='" + side + "'><rect width='9' height='9'/></svg>";
}

} // namespace

// One editor serves all rows, while each row gets a new world with one cube. A row puts its files
// into that world, uses them on the cube, and then has the world shown, saved and opened again,
// which must work however bad the files are.
class AssetsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Editor> editor;
    // Set anew before each row and given away in showSaveAndReopen, after which it is null.
    MeshNodePtr cube;
    // Counts up to give each world a name not used before: 1, 2, 3.
    int worlds = 0;

    static QString addFile(const QString& name, const QByteArray& content)
    {
        const QString path = writeFile(currentProject->getFilePath() + '/' + name, content);
        // The marker is written first and the file then stretched, which fills the rest with
        // zeros. No other content is altered.
        if (content == gigabytes)
            QFile::resize(path, 1'900'000'000);
        // Registered only when the file has its final size.
        AssetManager::addPath(path);
        return path;
    }

    void showSaveAndReopen()
    {
        // Hands over the test's own pointer and empties it, so that this test does not keep a node
        // of the old world alive while the world is opened again.
        inspect(*editor, std::exchange(cube, {}));
        inspect(*editor, editor->scene()->rootNode);
        const int nodes = nodesOf(editor->scene()->rootNode).size();
        editor->saveAndReopen();
        // Asks the editor for its scene again, because reopening may have replaced the one counted
        // before.
        QCOMPARE(nodesOf(editor->scene()->rootNode).size(), nodes);
    }

private slots:
    void initTestCase() { editor = startSmallEditor(); }

    void init()
    {
        editor->createWorld(QString::number(++worlds));
        editor->window()->addCube();
        // The cube just added is the last mesh of the scene, so this must follow the line above
        // directly.
        cube = editor->scene()->meshes.last();
    }

    void cleanup() { verifyModestMemory(); }
    // Ends the editor here and not when the test object is destroyed.
    void cleanupTestCase() { editor.reset(); }

    void definitions_data()
    {
        QTest::addColumn<Files>("files");
        QTest::newRow("noise") << Files{{"Bad.shader", noise(5000)}};
        // Each bracket opens an array inside the one before, 100,000 levels deep.
        QTest::newRow("nested") << Files{{"Bad.shader", QByteArray(100'000, '[')}};
        QTest::newRow("gigabytes") << Files{{"Bad.shader", gigabytes}};
        // Reading the first device never comes to an end, and reading the second may wait for
        // input.
        QTest::newRow("shaders are devices") << Files{
            {"Bad.shader", R"({"vertex_shader": "/dev/zero", "fragment_shader": "/dev/stdin"})"}};
        QTest::newRow("wrong types")
            << definition(R"(1, null, {"type": 3}, {"type": "color", "value": {}},
                             {"type": "texture", "value": "/dev/zero", "toggle": 1},
                             {"type": "bool", "name": "name", "uniform": "u_worldMatrix"})");
        // A float ends near 3.4e38, so 1e300 does not fit it. The second range is upside down, and
        // the third is so narrow that dividing by it overflows.
        QTest::newRow("absurd ranges")
            << definition(R"({"type": "float", "name": "a", "min": -1e300, "max": 1e300},
                             {"type": "float", "name": "b", "min": 5, "max": -5, "value": 1e300},
                             {"type": "float", "name": "c", "max": 1e-44, "value": 1e12})");
        QTest::newRow("thousands of numbers") << definition(manyUniforms(20'000, "float"));
        QTest::newRow("thousands of textures") << definition(manyUniforms(20'000, "texture"));
        QTest::newRow("shader is noise") << definition({}, noise(5000));
        QTest::newRow("shader of gigabytes") << definition({}, gigabytes);
        // Qt would look past the end of the text for the end of the version's line.
        QTest::newRow("shader that ends with its version") << definition({}, "#version 150");
        // The length is given because a plain C string would end at the NUL. The 33 bytes are 17
        // of the version's line, the NUL, a line break and 14 of the function.
        QTest::newRow("shader with a NUL after its version")
            << definition({}, QByteArray("#version 150 core\0\nvoid main() {}\n", 33));
        // The circle runs from bad.frag to 0.glsl, from there twice to 1.glsl, and back to
        // bad.frag.
        QTest::newRow("includes itself") << includeChain(1, 2, "#pragma include \"bad.frag\"");
        // Followed one by one, these would be 2 to the power of 60 inclusions of the last file,
        // though the files themselves are tiny.
        QTest::newRow("includes double") << includeChain(60, 2);
        // Pasted in each time, 5000 times 900,000 bytes would make 4.5 GB of text.
        QTest::newRow("includes a large file often")
            << includeChain(1, 5000, QByteArray(900'000, ' '));
        QTest::newRow("includes deeply") << includeChain(3000, 1);
        // The name opens with an angle bracket that is never closed, and goes on for 300,000
        // characters.
        QTest::newRow("includes an endless name")
            << definition({}, "#pragma include " + QByteArray("<.\\").repeated(100'000));
    }

    void definitions()
    {
        QFETCH(Files, files);
        // All files are in place before the material is made, because the definition refers to the
        // shader by name.
        for (auto file = files.begin(); file != files.end(); ++file)
            addFile(file.key(), *file);
        {
            // Held for this block only, and given up before the editor saves and reopens the
            // world.
            const ViewportContext context;
            cube->setMaterial(createNamedMaterial("Bad"));
        }
        showSaveAndReopen();
    }

    void presets_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("noise") << noise(5000);
        QTest::newRow("gigabytes") << gigabytes;
        QTest::newRow("wrong types")
            << QByteArray(R"({"name": [], "icon": 1, "diffuseColor": {}, "shininess": "x"})");
        QTest::newRow("absurd numbers")
            << QByteArray(R"({"shininess": -1e300, "textureScale": 1e300})");
        // The first image is the one that the test writes beside the preset, the second never
        // ends, and the third is the preset itself, which is no image.
        QTest::newRow("bad images") << QByteArray(R"({"icon": "huge.png",
            "diffuseTexture": "/dev/zero", "normalTexture": "preset.json"})");
    }

    void presets()
    {
        QFETCH(QByteArray, content);
        // Only the header of a bitmap, under the name of a PNG: it claims 900 million pixels and
        // has none.
        addFile("huge.png", "P4 30000 30000 ");
        const MaterialPreset preset =
            MaterialPresetReader().readMaterialPreset(addFile("preset.json", content));
        MaterialSets list;
        list.addPreset(preset);
        // Paints the list without showing it on the screen, so that the preset's icon is put to
        // use.
        list.grab();

        // Keeping this pointer also keeps the old material alive, so a new one cannot get the same
        // address and pass for it below.
        const MaterialPtr before = cube->getMaterial();
        editor->window()->sceneNodeSelected(cube);
        editor->window()->applyMaterialPreset(preset);
        // Even a preset of noise must give the cube a new material.
        QVERIFY(cube->getMaterial() != before);
        showSaveAndReopen();
    }

    void images_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Whether a texture must come of it. The row's name serves as the file's name, so its
        // suffix is part of the test.
        QTest::addColumn<bool>("usable");
        QTest::newRow("empty.png") << QByteArray() << false;
        QTest::newRow("noise.jpg") << noise(5000) << false;
        // The signature and the header take the first 33 bytes, so the image's size can still be
        // read.
        QTest::newRow("cut short.png") << encoded("PNG").left(70) << false;
        // Usable, because what counts is the content and not the suffix.
        QTest::newRow("wrong suffix.jpg") << encoded("PNG") << true;
        QTest::newRow("gigabytes.png") << gigabytes << false;
        // The file is small, but 576 million pixels at four bytes each would need 2.3 GB.
        QTest::newRow("enormous.png") << encoded("PNG", {24'000, 24'000}) << false;
        QTest::newRow("claims much.jpg") << jpegThatClaims(40'000) << false;
        QTest::newRow("claims much.svg") << drawing("30000") << false;
        // A drawing of modest size, with a comment of 64 MB that shrinks to very little when
        // compressed.
        QTest::newRow("inflates much.png")
            << gzipped({{drawing("64") + "<!--", 1}, {QByteArray(1 << 20, 'a'), 64}, {"-->", 1}})
            << false;
        // A progressive JPEG refines the whole image scan by scan, so a decoder has to hold all
        // its coefficients at once, here for 268 million pixels in three components.
        QTest::newRow("progressive, claims much.jpg") << jpeg(0xC2, {16384, 16384}, 3, 3) << false;
        // The chunk begins with a keyword, the NUL that ends it and a zero for the compression
        // method, hence six bytes. The 64 chunks unpack to 506 MB, and yet the image must load.
        const PngChunk text{"zTXt", QByteArray("text\0\0", 6) + compressedText(7'900'000)};
        QTest::newRow("many texts.png")
            << png({64, 64}, 8, false, Qt::blue, QVector<PngChunk>(64, text)) << true;
        QTest::newRow("wide.png") << encoded("PNG", {100'000, 1}) << true;
        QTest::newRow("tall.png") << encoded("PNG", {1, 100'000}) << true;
    }

    void aHugeImageIsScaledDownOnceToASizeThatCanBeSeen()
    {
        const QString path =
            writeLargePng(currentProject->getFilePath() + "/huge.png", {16384, 8192});
        {
            const ViewportContext context;
            const auto material = cube->getMaterial().staticCast<CustomMaterial>();
            material->setValue("diffuseTexture", path);
            const Texture2DPtr texture = material->getTexture("u_diffuseTexture");
            QVERIFY(texture);
            // Both sides shrink to a quarter, so the proportions are kept.
            QCOMPARE(QSize(texture->getWidth(), texture->getHeight()), QSize(4096, 2048));
        }
        showSaveAndReopen();
    }

    void images()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, usable);
        const QString path = addFile(QTest::currentDataTag(), content);
        {
            const ViewportContext context;
            const auto material = cube->getMaterial().staticCast<CustomMaterial>();
            material->setValue("diffuseTexture", path);
            QCOMPARE(!material->getTexture("u_diffuseTexture").isNull(), usable);

            // The same file is tried as one side of the sky, which must accept and refuse the same
            // images as the material does.
            editor->scene()->skyBoxFront = path;
            editor->scene()->loadSkyBox();
            QCOMPARE(!editor->scene()->skyTexture.isNull(), usable);
        }
        showSaveAndReopen();
    }
};

TARNWICK_TEST_MAIN(AssetsTest)
#include "assets_test.moc"
