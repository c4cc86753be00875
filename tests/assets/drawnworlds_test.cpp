// Worlds that hold drawings which chain or repeat without end: as a texture, as a file that
// nothing uses, and as the world's picture on the desktop. Importing, opening and starting with
// them each end sooner than the largest picture is read; the drawing is refused and the rest of
// the world is whole.

#include "core/filereading.h"
#include "core/thumbnailcache.h"
#include "editor/viewportcontext.h"
#include "editorstate.h"
#include "graphics/texture2d.h"
#include "materials/custommaterial.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "storage/desktop/desktopsupport.h"
#include "support/editor/stage.h"
#include "support/files.h"
#include "support/images.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>

using namespace test;

namespace {

QByteArray drawing(const QByteArray& content)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
           "width='4096' height='4096' viewBox='0 0 64 64'>"
           + content + "</svg>";
}

/// 100,000 references, each to the one before: 480 kB.
QByteArray chain()
{
    QByteArray content = "<defs><rect id='l0' width='64' height='64' fill='blue'/>";
    constexpr int links = 100'000;
    // The reference after the loop names l100000 outright, so it has to be changed together with
    // the number of links.
    for (int i = 1; i <= links; ++i)
        content += "<use id='l" + QByteArray::number(i) + "' xlink:href='#l"
                   + QByteArray::number(i - 1) + "'/>";
    return gzipped({{drawing(content + "</defs><use xlink:href='#l100000'/>"), 1}});
}

/// A square over the picture, drawn ten to the ninth times: about 2 kB.
QByteArray repeats()
{
    QByteArray content = "<defs><g id='r0'><rect width='64' height='64' fill='blue'/></g>";
    // Nine levels of ten references each. The reference at the end names r9, the last level, and
    // has to follow if the number of levels changes.
    for (int level = 1; level <= 9; ++level) {
        content += "<g id='r" + QByteArray::number(level) + "'>";
        content +=
            QByteArray("<use xlink:href='#r" + QByteArray::number(level - 1) + "'/>").repeated(10);
        content += "</g>";
    }
    return drawing(content + "</defs><use xlink:href='#r9'/>");
}

// Where the hostile drawing is put: in a file that a material uses, in a file beside it that
// nothing refers to, or in the library's record of the world. The expectations of the test differ
// by this alone.
enum class Place { Texture, Unused, Picture };

QString archivePath()
{
    return QDir::homePath() + "/drawn.zip";
}

// Tells whether the material holds a loaded texture, not whether it names a file: a refused
// drawing keeps its path in the material, but gives false here. The casts are unchecked, so the
// node must be a mesh with a custom material.
bool hasTexture(const ovra::SceneNodePtr& node)
{
    const ViewportContext context;
    const auto material =
        node.staticCast<ovra::MeshNode>()->getMaterial().staticCast<ovra::CustomMaterial>();
    return material->getTexture("u_diffuseTexture");
}

/// The open world's meshes, by the file names of their textures.
QMap<QString, ovra::SceneNodePtr> meshesByTexture(const Editor& editor)
{
    // A later mesh with the same file name would replace an earlier one, so the cubes of the test
    // use pictures of different names.
    QMap<QString, ovra::SceneNodePtr> meshes;
    for (const auto& mesh : editor.scene()->meshes)
        meshes.insert(QFileInfo(diffuseTextureOf(mesh)).fileName(), mesh);
    return meshes;
}

/// What the tile shows as the world's picture.
QImage pictureOf(const ItemGridWidget* tile)
{
    // Labels without a picture give a null pixmap and are passed over. If none has one, the result
    // is a null image, which callers must tell apart from a real picture.
    for (const QLabel* label : tile->findChildren<QLabel*>()) {
        const QPixmap shown = label->pixmap(Qt::ReturnByValue);
        if (!shown.isNull())
            return shown.toImage();
    }
    return {};
}

} // namespace

// Lets the enum be a column of test data. It has to stand at global scope, outside the unnamed
// namespace, and before the first use as a column.
Q_DECLARE_METATYPE(Place)

class DrawnWorldsTest : public QObject
{
    Q_OBJECT

    /// What the largest picture that is read, a PNG of 16384 x 16384 at 16 bits a channel,
    /// takes to read here.
    qint64 largestPictureMs = 0;

    // The timer runs on, so a caller that wants to measure the next step alone has to restart it.
    // A failure marks the test as failed, but leaves only this function; the caller continues.
    void verifyWithin(const QElapsedTimer& timer, const char* what) const
    {
        const qint64 ms = timer.elapsed();
        qInfo("%s in %lld ms.", what, ms);
        QVERIFY2(ms < largestPictureMs, qPrintable(QString("%1 took %2 ms, the largest picture %3")
                                                       .arg(what)
                                                       .arg(ms)
                                                       .arg(largestPictureMs)));
    }

private slots:
    // Sets the limit for verifyWithin(). Should it fail, no test runs, so nothing is held against
    // the initial 0.
    void initTestCase()
    {
        const QString path = writeFile(QDir::home().filePath("largest.png"),
                                       png({16384, 16384}, 16, false, Qt::blue));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!ovra::readImage(path, 4096).isNull());
        largestPictureMs = timer.elapsed();
        qInfo("The largest picture takes %lld ms to read.", largestPictureMs);
    }

    // Each row starts without the worlds of the row before. The SQL statements in the tests name
    // no world and rely on there being only one.
    void init() { forgetAllWorlds(); }

    void worldsHoldingThemAreImportedOpenedAndStartedWith_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Place>("place");
        const std::pair<const char*, QByteArray> kinds[] = {
            {"a chain of 100,000 references", chain()},
            {"a square drawn 10 to the 9th times", repeats()}};
        const std::pair<const char*, Place> places[] = {{"as a texture", Place::Texture},
                                                        {"unused", Place::Unused},
                                                        {"as the world's picture", Place::Picture}};
        // Two kinds of drawing in three places each make six rows.
        for (const auto& [kind, content] : kinds) {
            for (const auto& [where, place] : places)
                QTest::addRow("%s, %s", kind, where) << content << place;
        }
    }

    // The world is built and exported by one editor, imported into an emptied library by a second,
    // and found there at the start of a third. Each editor is gone before the next is made, so the
    // later ones know only what was stored.
    void worldsHoldingThemAreImportedOpenedAndStartedWith()
    {
        QFETCH(QByteArray, content);
        QFETCH(Place, place);
        {
            // A cube with a picture, and one with a picture that becomes the drawing.
            Editor editor(Editor::OnDesktop);
            editor.createWorld("Drawn");
            const QString folder = currentProject->getFilePath() + "/Textures/";
            // Both files are written as PNG whatever their names say, so the two cubes begin with
            // pictures that can be read. Where the drawing goes elsewhere, drawn.svgz stays such a
            // picture and its cube keeps its texture.
            for (const QString name : {"skin.png", "drawn.svgz"}) {
                QImage(":/images/preview.png").save(folder + name, "PNG");
                editor->addCube();
                const ViewportContext context;
                const auto material = editor.selected()
                                          .staticCast<ovra::MeshNode>()
                                          ->getMaterial()
                                          .staticCast<ovra::CustomMaterial>();
                material->setValue(material->getFirstTexturePropertyName(), folder + name);
            }
            editor.saveWorld();
            editor.closeWorld();

            // The content is put in place only once the world is saved and closed. The material
            // then refers to drawn.svgz as to any texture, and the saved world is an ordinary one
            // but for the drawing.
            if (place == Place::Texture)
                writeFile(folder + "drawn.svgz", content);
            else if (place == Place::Unused)
                writeFile(folder + "unused.svgz", content);
            else
                OtherProgram().run("UPDATE projects SET thumbnail = ?", {content});
            // The answer to the file dialog is laid ready first, as the export asks for it while
            // the menu entry is being handled.
            editor.answers.expectFileDialog(archivePath());
            chooseFromTile(editor, "Drawn", "Export");
            QTRY_VERIFY(QFileInfo(archivePath()).size() > 0);
        }
        // With the world forgotten, what the next editor shows of it can come only from the
        // archive.
        forgetAllWorlds();

        {
            Editor editor(Editor::OnDesktop);
            QElapsedTimer timer;
            timer.start();
            // Importing also opens the world. The first frame is drawn within the measured time,
            // so that loading put off until then is counted too.
            importArchive(editor, archivePath());
            QVERIFY(EditorState::isSceneOpen);
            editor.drawFrame();
            verifyWithin(timer, "Imported and opened");

            const auto meshes = meshesByTexture(editor);
            // The cube whose drawing was refused must still be there and still name its file; only
            // the loaded texture is missing.
            QVERIFY2(meshes.contains("drawn.svgz") && meshes.contains("skin.png"),
                     qPrintable(meshes.keys().join(", ")));
            QVERIFY(hasTexture(meshes["skin.png"]));
            // True in the two rows where drawn.svgz is still the preview picture, false where the
            // drawing took its place.
            QCOMPARE(hasTexture(meshes["drawn.svgz"]), place != Place::Texture);
            // A drawing that cannot be shown is still the user's file, so it has to come through
            // export and import.
            QCOMPARE(QFileInfo::exists(worldFolder("Drawn") + "/Textures/unused.svgz"),
                     place == Place::Unused);
            if (place == Place::Unused) {
                QVERIFY(ThumbnailCache::createThumbnail(
                            worldFolder("Drawn") + "/Textures/unused.svgz", 128, 128)
                            ->thumb->isNull());
            }
            // What is stored of the world's picture is what the archive had, where it was kept.
            const QByteArray picture =
                OtherProgram().run("SELECT thumbnail FROM projects").toByteArray();
            // Says something where the drawing was the world's picture: its bytes must not have
            // reached the library through the import. In the other rows the content was never the
            // picture.
            QVERIFY(picture != content);
            editor.closeWorld();
        }

        QElapsedTimer timer;
        // Started before the editor is made, so that the start itself is measured, up to the tile
        // being found.
        timer.start();
        Editor editor(Editor::OnDesktop);
        editor.tile("Drawn");
        verifyWithin(timer, "Started");
        // Opening is measured by itself, without the time of the start.
        timer.restart();
        editor.openWorld("Drawn");
        QVERIFY(EditorState::isSceneOpen);
        editor.drawFrame();
        verifyWithin(timer, "Opened again");
        // Opening from the library gives the same result as opening by import.
        QCOMPARE(hasTexture(meshesByTexture(editor)["drawn.svgz"]), place != Place::Texture);
    }

    void aDrawingThatALibraryHoldsAsAWorldsPictureIsNotDrawn_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("a chain of 100,000 references") << chain();
        QTest::newRow("a square drawn 10 to the 9th times") << repeats();
    }

    /// As an older build kept it, from an archive.
    void aDrawingThatALibraryHoldsAsAWorldsPictureIsNotDrawn()
    {
        QFETCH(QByteArray, content);
        QImage plain;
        {
            // The world's picture is removed once the editor is done with it, so that the next
            // start shows the tile as it looks with no picture at all.
            Editor editor(Editor::OnDesktop);
            editor.createWorld("Drawn");
            editor.closeWorld();
            OtherProgram().run("UPDATE projects SET thumbnail = NULL");
        }
        {
            // This editor only serves to record that look, and is gone before the drawing is
            // written to the library.
            Editor editor(Editor::OnDesktop);
            plain = pictureOf(editor.tile("Drawn"));
        }
        OtherProgram().run("UPDATE projects SET thumbnail = ?", {content});

        QElapsedTimer timer;
        timer.start();
        Editor editor(Editor::OnDesktop);
        const ItemGridWidget* tile = editor.tile("Drawn");
        verifyWithin(timer, "Started");
        // pictureOf() gives a null image where it finds nothing, and two null images are equal.
        // Without this check the comparison below could pass on a tile that shows nothing.
        QVERIFY(!plain.isNull());
        QCOMPARE(pictureOf(tile), plain);
        // The world itself is unharmed by its picture and still opens.
        editor.openWorld("Drawn");
        QVERIFY(EditorState::isSceneOpen);
    }
};

TARNWICK_TEST_MAIN(DrawnWorldsTest)
#include "drawnworlds_test.moc"
