// Files that the user drops or picks to be a texture. Only a picture that decodes becomes one;
// anything else is refused where it was given, with nothing copied and nothing changed.

#include "core/assetmanager.h"
#include "core/filereading.h"
#include "core/projectrecord.h"
#include "editor/viewportcontext.h"
#include "graphics/texture2d.h"
#include "materials/custommaterial.h"
#include "scenegraph/meshnode.h"
#include "support/editor/editor.h"
#include "support/editor/stage.h"
#include "support/files.h"
#include "widgets/assets/assetpickerwidget.h"
#include "widgets/panels/scenenodepropertieswidget.h"
#include "widgets/values/texturepickerwidget.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>

#include <optional>

namespace {

QString outside(const QString& name)
{
    return QDir::home().filePath("Outside/" + name);
}

QString inWorld(const QString& name)
{
    // Needs an open world, since the path is built from the current project.
    return currentProject->getFilePath() + '/' + name;
}

QByteArray png(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    // Neighbouring pixels differ, such as (74, 91, 39) at x = 2, y = 1, so the file does not
    // shrink to a few bytes. The PNG cut at 300 bytes depends on that: a plain picture of 64 x 64
    // might fit whole.
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x * 37 % 256, y * 91 % 256, (x ^ y) * 13 % 256));
    }
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    image.save(&file, "PNG");
    return file.data();
}

/// A GIF whose screen is 9000 x 9000 pixels, with one pixel drawn: too large to decode whole.
QByteArray hugeGif()
{
    // The lengths are given because the literals contain zero bytes, at which a QByteArray made
    // from the text alone would end. They must be adjusted with the bytes.
    return QByteArray("GIF89a\x28\x23\x28\x23\x80\0\0", 13) + QByteArray("\0\0\0\xff\xff\xff", 6)
           + QByteArray("\x2C\0\0\0\0\x01\0\x01\0\0", 10)
           // Codes of three bits: clear, the first colour, end.
           + QByteArray("\x02\x02\x44\x01\0\x3B", 6);
}

/// The start of a 3D Studio file: a chunk that holds the rest.
QByteArray studioModel()
{
    return QByteArray("\x4D\x4D\x20\0\0\0\x02\0\x0A\0\0\0\x03\0\0\0", 16) + QByteArray(16, 0);
}

// The ways a user can give a picture. A drop on the mesh copies the file into the world; the row
// takes the path as it is, whether dropped or picked.
enum class Way { OnTheMesh, OnTheRow, PickedInTheRow };

} // namespace

Q_DECLARE_METATYPE(Way)

class DropsTest : public QObject
{
    Q_OBJECT

    std::optional<test::Editor> editor;

    // Scrolls the row into view as well, so that drops and clicks can reach it. It is looked up
    // anew at each call rather than kept, and a missing row ends the program, so callers need not
    // check for null.
    TexturePickerWidget* diffuseTextureRow() const
    {
        for (auto* row :
             editor->find<SceneNodePropertiesWidget>()->findChildren<TexturePickerWidget*>()) {
            if (row->getLabel() == "Diffuse Texture") {
                editor->find<QScrollArea>("scrollArea")->ensureWidgetVisible(row);
                return row;
            }
        }
        qFatal("There is no row \"Diffuse Texture\"");
    }

    /// What the row shows of its file.
    QStringList shownBy(const TexturePickerWidget* row) const
    {
        return {test::find<QLabel>(row, "imagename")->text(),
                test::find<QLabel>(row, "dimensions")->text(), row->getTexturePath()};
    }

    /// Where it is picked, the decodings are counted from when the picker shows the picture.
    void give(Way way, const QString& path, const ovra::SceneNodePtr& mesh,
              qint64* decodings = nullptr)
    {
        // The mesh is used only for the drop in the viewport, where its position gives the point
        // to drop at. The other two ways act on the row of whatever is selected.
        switch (way) {
        case Way::OnTheMesh:
            return test::dropText(editor->view(), editor->toViewport(mesh->pos), path);
        case Way::OnTheRow:
            return test::dropText(diffuseTextureRow(), {20, 20}, path);
        case Way::PickedInTheRow: {
            TexturePickerWidget* row = diffuseTextureRow();
            test::click(test::find<QPushButton>(row, "load"));
            auto* list = test::find<QListWidget>(test::find<AssetPickerWidget>(row));
            // value(0) gives null when the list has no such entry, and the check then stops before
            // the item is used.
            const QListWidgetItem* item =
                list->findItems(QFileInfo(path).fileName(), Qt::MatchExactly).value(0);
            QVERIFY(item);
            const QPoint middle = list->visualItemRect(item).center();
            // The list of the picker shows pictures of its own, and making those may decode the
            // file. Starting the count here leaves that out and keeps what the choice itself
            // causes.
            if (decodings)
                *decodings = ovra::decodedPictureCount();
            test::click(list->viewport(), middle);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, middle);
            // What was handed to deleteLater() would otherwise stay until an event loop comes to
            // it. Deleting it now keeps a closed picker from being found under the row later.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        }
        }
    }

private slots:
    void init()
    {
        // An empty name gives the folder Outside itself, so files of earlier rows are removed with
        // it.
        QDir(outside({})).removeRecursively();
        editor.emplace(test::Editor::OnDesktop);
        // The world is named after the test and the letters of its row, so rows must differ in
        // more than digits and punctuation. The text file dropped on a mesh ends in
        // "atextfileonameshintheviewport".
        editor->createWorld(
            QTest::currentTestFunction()
            + QString(QTest::currentDataTag()).remove(QRegularExpression("[^a-zA-Z]")));
    }

    // Also runs after a failed check, so the next row never starts beside an editor that is still
    // open.
    void cleanup() { editor.reset(); }

    void onlyAPictureThatDecodesBecomesATexture_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("taken");

        const struct
        {
            const char* kind;
            const char* fileName;
            QByteArray content;
            bool taken;
        } files[] = {
            {"a text file", "notes.txt", "Nothing to see.\n", false},
            {"a model of another kind", "crate.3ds", studioModel(), false},
            {"a GIF too large to decode", "huge.gif", hugeGif(), false},
            // Its header is whole, and it tells a size.
            {"a PNG cut short", "cut.png", png({64, 64}).left(300), false},
            {"a picture", "fine.png", png({8, 4}), true},
        };
        const struct
        {
            const char* name;
            Way way;
        } ways[] = {{"on a mesh in the viewport", Way::OnTheMesh},
                    {"on the Diffuse Texture row", Way::OnTheRow},
                    {"picked in the row", Way::PickedInTheRow}};
        // Every file is combined with every way, except where the picker would not list it.
        for (const auto& file : files) {
            for (const auto& [name, way] : ways) {
                // The picker offers only what is named as a picture.
                if (way == Way::PickedInTheRow
                    && classifyFileName(file.fileName) != AssetType::Image)
                    continue;
                QTest::addRow("%s, %s", file.kind, name)
                    << file.fileName << file.content << way << file.taken;
            }
        }
    }

    void onlyAPictureThatDecodesBecomesATexture()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(Way, way);
        QFETCH(bool, taken);
        // What the user picks lies in the world already.
        const bool picked = way == Way::PickedInTheRow;
        // A picked file is put in Models and not in Textures, because a refusal is checked below
        // by Textures being empty.
        const QString path =
            test::writeFile(picked ? inWorld("Models/" + fileName) : outside(fileName), content);
        // The picker lists what the asset manager knows, so a file that is merely written to the
        // world's folder has to be made known.
        if (picked)
            AssetManager::addPath(path);

        editor->window()->addCube();
        const ovra::SceneNodePtr cube = editor->selected();
        editor->drawFrame();
        // The state before the file is given; a refusal must leave all three as they are. A picked
        // file is already counted among the assets here.
        const QString texture = test::diffuseTextureOf(cube);
        const QStringList shown = shownBy(diffuseTextureRow());
        const int assets = AssetManager::getAssets().size();

        // Laid ready before the file is given, since the message appears while the drop or click
        // is handled. For a picture that is taken, none is expected.
        if (!taken)
            editor->answers.expectMessage();
        give(way, path, cube);
        QVERIFY(editor->answers.allGiven());
        QCOMPARE(editor->selected(), cube);

        if (taken) {
            // Only the drop on the mesh makes a copy in Textures. On the row, the material refers
            // to the file where it lies, even outside the world.
            const QString copy = way == Way::OnTheMesh ? inWorld("Textures/" + fileName) : path;
            QCOMPARE(test::diffuseTextureOf(cube), copy);
            QCOMPARE(shownBy(diffuseTextureRow()), QStringList({fileName, "8 * 4", copy}));
            return;
        }
        // Without a message this is an empty string, and the checks below fail with it instead of
        // reading past the end.
        const QString message = editor->answers.messages.value(0);
        QVERIFY2(message.contains('"' + fileName + '"'), qPrintable(message));
        // The wording depends on the way: the viewport tells that nothing was copied, the row that
        // it stays as it was.
        QVERIFY2(message.contains(way == Way::OnTheMesh ? "Nothing was copied" : "as it was"),
                 qPrintable(message));
        QCOMPARE(test::diffuseTextureOf(cube), texture);
        QCOMPARE(shownBy(diffuseTextureRow()), shown);
        QVERIFY(QDir(inWorld("Textures")).isEmpty());
        QCOMPARE(AssetManager::getAssets().size(), assets);
    }

    void aGivenPictureIsDecodedOnce_data()
    {
        QTest::addColumn<Way>("way");
        QTest::newRow("on a mesh in the viewport") << Way::OnTheMesh;
        QTest::newRow("on the Diffuse Texture row") << Way::OnTheRow;
        QTest::newRow("picked in the row") << Way::PickedInTheRow;
    }

    /// The check that it is a picture, the texture and the row's thumbnail are made of one
    /// reading, which for the largest pictures takes seconds.
    void aGivenPictureIsDecodedOnce()
    {
        QFETCH(Way, way);
        const bool picked = way == Way::PickedInTheRow;
        const QString path = test::writeFile(
            picked ? inWorld("Textures/bands.png") : outside("bands.png"), png({96, 48}));
        if (picked)
            AssetManager::addPath(path);
        editor->window()->addCube();
        const ovra::SceneNodePtr cube = editor->selected();
        editor->drawFrame();
        // Called only to bring the row into view before the count begins.
        diffuseTextureRow();

        // Counts for the two drops. When picking, give() sets it again once the picker is open.
        qint64 before = ovra::decodedPictureCount();
        give(way, path, cube, &before);
        // Taken before the checks, so that nothing they look up can add to the count.
        const qint64 decoded = ovra::decodedPictureCount() - before;

        const QString copy = way == Way::OnTheMesh ? inWorld("Textures/bands.png") : path;
        QCOMPARE(test::diffuseTextureOf(cube), copy);
        QCOMPARE(shownBy(diffuseTextureRow()), QStringList({"bands.png", "96 * 48", copy}));
        // With one decoding allowed, the row's thumbnail and the texture checked below must both
        // stem from it.
        QVERIFY(!test::find<QLabel>(diffuseTextureRow(), "texture")
                     ->pixmap(Qt::ReturnByValue)
                     .isNull());
        const ViewportContext context;
        const auto material =
            cube.staticCast<ovra::MeshNode>()->getMaterial().staticCast<ovra::CustomMaterial>();
        const ovra::Texture2DPtr texture = material->getTexture("u_diffuseTexture");
        QVERIFY(texture);
        // The texture has the size of the file, so the shared reading was not one scaled down for
        // the thumbnail.
        QCOMPARE(QSize(texture->getWidth(), texture->getHeight()), QSize(96, 48));
        QCOMPARE(decoded, 1);
    }
};

TARNWICK_TEST_MAIN(DropsTest)
#include "drops_test.moc"
