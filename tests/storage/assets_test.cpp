// The asset list, thumbnails, presets and materials.

#include "core/projectassets.h"
#include "core/thumbnailcache.h"
#include "io/materialfactory.h"
#include "io/materialpreset.h"
#include "materials/custommaterial.h"
#include "support/files.h"
#include "support/glcontext.h"
#include "support/testmain.h"

using namespace test;

namespace {

// The format follows from the suffix of the path, so that needs to be one Qt can write. A file
// already at the path is replaced.
QString writeImage(const QString& path, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(writeFile(path, {}));
    return path;
}

/// The content of the first code block that follows a text in the documentation.
QByteArray documentedExample(const QByteArray& after)
{
    const QByteArray text = readFile(QFINDTESTDATA("../../docs/formats.md"));
    // Finds the text, then the fence after it, then the end of the fence's line, so that a
    // language name behind the fence is skipped. With that line break at 100 and the closing fence
    // at 150, the result is the 49 bytes from 101 on.
    const int start = text.indexOf('\n', text.indexOf("```", text.indexOf(after)));
    return text.mid(start + 1, text.indexOf("```", start) - start - 1);
}

} // namespace

// The GL context is a member, so it exists before the first slot runs and outlives the last; the
// slots that compile shaders depend on it.
class AssetsTest : public QObject
{
    Q_OBJECT

    GlContext context;

private slots:
    // Qt Test calls this after each test function. The asset list is static and would otherwise
    // carry one test's files into the next.
    void cleanup() { AssetManager::clear(); }

    void walkClassifiesEverythingAndSurvivesLinkLoops()
    {
        const QTemporaryDir home;
        const QDir folder(home.filePath("world"));
        // Mixes upper and lower case, a double suffix and a folder that is named like an image,
        // which must still be classed as a folder.
        for (const char* file : {"a.PNG", "b.JPG", "c.shader.jpg", "d.shader", "sub.png/e.fbx"})
            writeFile(folder.filePath(file), {});
        writeFile(home.filePath("shared/f.obj"), {});
        // The links form a loop: world/linked leads to shared, and shared/back leads to world
        // again. The link to the root would pull in the whole file system, this project included.
        QVERIFY(QFile::link(home.filePath("shared"), folder.filePath("linked")));
        QVERIFY(QFile::link(folder.path(), home.filePath("shared/back")));
        QVERIFY(QFile::link("/", folder.filePath("sub.png/root")));

        walkProjectFolder(folder.path());
        QMap<QString, int> types;
        for (const AssetPtr& asset : AssetManager::getAssets()) {
            const QString path = folder.relativeFilePath(asset->path);
            // A folder has to come before its contents in the list. For linked/f.obj the section
            // is "linked", which must have been seen already; names without a slash have no parent
            // to check.
            QVERIFY(!path.contains('/') || types.contains(path.section('/', 0, -2)));
            types.insert(path, int(asset->type));
        }
        // A link to a folder is followed, as linked/f.obj shows, but linked/back and sub.png/root
        // are listed without contents, since both lead to a folder that contains the walk itself.
        const QMap<QString, int> expected{
            {"a.PNG", 3},         {"b.JPG", 8},          {"c.shader.jpg", 3}, {"d.shader", 0},
            {"sub.png", 9},       {"sub.png/e.fbx", 12}, {"sub.png/root", 9}, {"linked", 9},
            {"linked/f.obj", 12}, {"linked/back", 9}};
        QCOMPARE(types, expected);

        QVERIFY(!AssetManager::getAssetByPath(folder.filePath("linked"))->getThumbnail().isNull());
    }

    void modelsAreImportedByTheirPaths()
    {
        const QTemporaryDir folder;
        // By its content alone, this one isn't recognised.
        const QByteArray comment = "# " + QByteArray(2000, '.') + '\n';
        writeFile(folder.filePath("late.obj"), comment + readFile(testModel("OBJ/box.obj")));
        writeFile(folder.filePath("broken.fbx"), "nonsense");
        writeFile(folder.filePath("note.txt"), {});
        loadProjectAssetsNow(folder.path());

        const auto modelOf = [&](const char* name) {
            const AssetPtr asset = AssetManager::getAssetByPath(folder.filePath(name));
            // The pointer is null when the value holds some other type. This is how a file that
            // isn't a model (note.txt) differs from a model that couldn't be read (broken.fbx),
            // which has an object without a scene.
            return asset->getValue().value<AssimpObject*>();
        };
        QVERIFY(modelOf("late.obj")->scene);
        QVERIFY(!modelOf("broken.fbx")->scene);
        QVERIFY(!modelOf("note.txt"));

        // The earlier assets are still listed here, so this also shows that loading replaces the
        // list instead of adding to it.
        loadProjectAssetsNow(folder.filePath("missing"));
        QVERIFY(AssetManager::getAssets().isEmpty());
    }

    void thumbnailsCoverTheirBoxAndFollowTheFile()
    {
        const QTemporaryDir folder;
        const QString path = writeImage(folder.filePath("a.png"), {300, 100});
        const auto first = ThumbnailCache::createThumbnail(path, 128, 128);
        // The larger scale wins, so that the box is covered: 128 / 100 = 1.28 for the height,
        // against 0.43 for the width, and 300 × 1.28 = 384.
        QCOMPARE(first->thumb->size(), QSize(384, 128));
        QCOMPARE(first->originalSize, QSize(300, 100));
        QCOMPARE(ThumbnailCache::createThumbnail(path, 128, 128), first);

        // The same path with new content, so the cached thumbnail no longer applies. Covering the
        // box would take 128 × 3,840,000 pixels, almost 2 GB at four bytes each, hence the bound
        // on the size below.
        writeImage(path, {1, 30'000});
        const auto sliver = ThumbnailCache::createThumbnail(path, 128, 128);
        QCOMPARE(sliver->originalSize, QSize(1, 30'000));
        QVERIFY(sliver->thumb->sizeInBytes() < 10'000'000);

        const auto broken = ThumbnailCache::createThumbnail(writeFile(path, "nonsense"), 128, 128);
        // A file that isn't an image still gives a result, with a null image and an empty size, so
        // callers get an object to look at.
        QVERIFY(broken->thumb->isNull());
        QCOMPARE(broken->originalSize, QSize(0, 0));
    }

    void presetBecomesAMaterial()
    {
        const QTemporaryDir folder;
        const QString image = writeImage(folder.filePath("wood.png"), {2, 2});
        const MaterialPreset preset = MaterialPresetReader().readMaterialPreset(
            writeFile(folder.filePath("wood.json"), documentedExample("## Material presets")));
        QCOMPARE(preset.name, "Wood");
        // The texture's path is resolved against the folder of the preset, which is why the image
        // has to lie beside wood.json. The empty icon must not turn into the folder's path, and a
        // path into the resources (":/") stays as it is.
        QCOMPARE(preset.diffuseTexture, image);
        QCOMPARE(preset.icon, "");
        QCOMPARE(preset.normalTexture, ":/content/materials/brick_normal.jpg");
        QCOMPARE(preset.ambientColor, QColor(Qt::white));

        const ovra::CustomMaterialPtr material = createPresetMaterial(preset);
        QVERIFY(material->getTexture("u_diffuseTexture"));
        QVERIFY(material->getTexture("u_normalTexture"));

        const MaterialPreset broken =
            MaterialPresetReader().readMaterialPreset(writeFile(folder.filePath("b.json"), "{"));
        // A preset that can't be parsed comes back with its defaults: no name and an invalid
        // colour, but a scale of 1.
        QVERIFY(broken.name.isEmpty() && !broken.diffuseColor.isValid());
        QCOMPARE(broken.textureScale, 1.0f);
    }

    void documentedShaderCompiles()
    {
        const QTemporaryDir folder;
        writeFile(folder.filePath("Stripes.shader"), documentedExample("`Shaders/Stripes.shader`"));
        writeFile(folder.filePath("stripes.frag"), documentedExample("`Shaders/stripes.frag`"));
        // The material below is asked for by name alone, so the folder has to be walked first for
        // the name to be known.
        walkProjectFolder(folder.path());

        const ovra::CustomMaterialPtr material = createNamedMaterial("Stripes");
        QCOMPARE(material->getProperties().size(), 4);
        QVERIFY2(material->program->isLinked(), qPrintable(material->program->log()));
        // The location is -1 for a uniform that is missing or that the compiler dropped as unused,
        // so each documented property must really affect the shader.
        for (const ovra::PropertyPtr& property : material->getProperties())
            QVERIFY(material->program->uniformLocation(property->uniform) >= 0);
    }
};

TARNWICK_TEST_MAIN(AssetsTest)
#include "assets_test.moc"
