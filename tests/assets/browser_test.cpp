/*
 * Drives the Asset Browser through a whole editor: files are written outside the world, brought in
 * by drop, dialog or viewport, and then looked for on the disk, in the asset list, in both widgets
 * and in the rendered pictures. Each test row gets a fresh editor, an empty folder for its sources
 * and a world of its own. Menus, dialogs and messages are answered from a queue, so an answer has
 * to be queued before the action that needs it. Pictures come from a render thread, so tests wait
 * for them.
 */
#include "core/assetmanager.h"
#include "core/projectrecord.h"
#include "core/thumbnailgenerator.h"
#include "materials/custommaterial.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/scene.h"
#include "support/editor/editor.h"
#include "support/editor/stage.h"
#include "support/files.h"
#include "support/models.h"
#include "widgets/assets/assetwidget.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <optional>

namespace {

// Where the sources of imports are written. With an empty name it is the folder itself, which init
// removes.
QString outside(const QString& name)
{
    return QDir::home().filePath("Outside/" + name);
}

// Needs an open world, as it asks the current project for its folder each time. Give it no name
// for the world's folder, with a slash at the end.
QString inWorld(const QString& name)
{
    return currentProject->getFilePath() + '/' + name;
}

RenderThread& renderThread()
{
    return ThumbnailGenerator::getSingleton()->renderThread;
}

void writePicture(const QString& path, const QColor& color)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    // QImage doesn't create folders when it saves, and the callers pass paths such as
    // maps/crate.png.
    QDir().mkpath(QFileInfo(path).path());
    image.save(path);
}

/// An OBJ box with its material library, which names an image in a folder beside them, as desktop
/// suites export them.
QString writeTexturedBox(const QString& folder, const QString& name, const QColor& color,
                         bool withImage = true, QString texture = {}, QString library = {})
{
    // Without a texture the box "crate" gets maps/crate.png, and without a library crate.mtl. Both
    // names are relative to the model's folder.
    texture = texture.isEmpty() ? "maps/" + name + ".png" : texture;
    library = library.isEmpty() ? name + ".mtl" : library;
    test::writeFile(folder + '/' + library,
                    "newmtl paint\nKd 1 1 1\nmap_Kd " + texture.toUtf8() + "\n");
    // The library names the picture either way. Leaving it out makes a model that looks for a file
    // in vain.
    if (withImage)
        writePicture(folder + '/' + texture, color);
    return test::writeFile(
        folder + '/' + name + ".obj",
        test::objBox({}, "Box", "mtllib " + library.toUtf8() + "\nusemtl paint\n"));
}

/// A box of that format ("obj", "dae" or "fbx") whose material takes its colour from the
/// texture, with the picture in that colour unless it is invalid. Where the texture is an OBJ's
/// material library, that names a picture of the box's name, and without a colour neither is
/// there.
QString writePaintedBox(const QString& folder, const QString& name, const QString& format,
                        const QString& texture, const QColor& colour = {})
{
    // The OBJ names a library that isn't written, which leaves the model bare.
    if (texture.endsWith(".mtl") && !colour.isValid())
        return test::writeFile(folder + '/' + name + ".obj",
                               test::objBox({}, "Box", "mtllib " + texture.toUtf8() + "\n"));
    // Here the texture is passed on as the library's name, so the picture gets the default place,
    // maps/ and the box's name.
    if (texture.endsWith(".mtl"))
        return writeTexturedBox(folder, name, colour, true, {}, texture);
    if (format == "obj")
        return writeTexturedBox(folder, name, colour, colour.isValid(), texture);
    if (colour.isValid())
        writePicture(folder + '/' + texture, colour);
    // Collada and FBX files name the picture themselves and need no library.
    test::BoxExtras extras;
    extras.texture = texture.toUtf8();
    return test::writeFile(folder + '/' + name + '.' + format,
                           format == "dae" ? test::colladaBox({}, {}, 1, "Y_UP", {}, extras)
                                           : test::fbxBox({}, {}, 100, 1, {}, extras));
}

/// The copy in the world of the file of that name.
QString copyOf(const QString& fileName)
{
    // Searches by name because an import may put a model into a folder of its own. The first match
    // counts, so it is of use just while one asset has the name. The result is empty if there is
    // none.
    for (const AssetPtr& asset : qAsConst(AssetManager::getAssets())) {
        if (asset->fileName == fileName)
            return asset->path;
    }
    return {};
}

QColor colourOf(const QString& picture)
{
    // One pixel will do, since writePicture fills the whole image with one colour.
    return QImage(picture).pixelColor(0, 0);
}

/// The files that the node's material takes its textures from.
QStringList texturesOf(const ovra::SceneNodePtr& node)
{
    QStringList textures;
    const auto mesh = node.dynamicCast<ovra::MeshNode>();
    for (const auto& property :
         mesh->getMaterial().staticCast<ovra::CustomMaterial>()->getProperties()) {
        // Values that aren't the path of an existing file are passed over, such as numbers,
        // colours and textures that are missing. An empty list therefore means that the model is
        // drawn without any picture.
        if (QFileInfo(property->getValue().toString()).isFile())
            textures.append(property->getValue().toString());
    }
    return textures;
}

/// How much of a picture is strongly of one channel: 0 red, 1 green, 2 blue.
double shareOf(const QImage& picture, int channel)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // The channel must exceed 60 and be more than twice each of the others. For red, (200,
            // 90, 90) counts and (200, 110, 90) doesn't, so white, grey and dark pixels count for
            // no channel.
            const int values[] = {pixel.red(), pixel.green(), pixel.blue()};
            if (values[channel] > 60 && values[channel] > 2 * values[(channel + 1) % 3]
                && values[channel] > 2 * values[(channel + 2) % 3])
                ++count;
        }
    }
    return double(count) / (picture.width() * picture.height());
}

/// A picture of the model, drawn from the world as it is now.
QImage pictureNow(const QString& model)
{
    QImage picture;
    // An id of its own keeps this result apart from the pictures that the browser requests for the
    // same model.
    const QString id = "now " + model;
    // The connection ends with this object, so the lambda can't run once the locals it refers to
    // are gone. It also makes a signal from the render thread arrive in this thread, while
    // qWaitFor runs the event loop.
    const QObject receiver;
    QObject::connect(&renderThread(), &RenderThread::thumbnailComplete, &receiver,
                     [&](const ThumbnailResult& result) {
                         if (result.id == id)
                             picture = result.thumbnail;
                     });
    ThumbnailGenerator::getSingleton()->requestThumbnail(ThumbnailRequestType::Model, model, id);
    // After the wait has timed out the result is a null image, which callers have to check for.
    if (!QTest::qWaitFor([&] { return !picture.isNull(); }, test::PATIENCE_MS))
        return {};
    return picture;
}

/// Whether the model's current picture is mostly of that colour.
bool pictureShows(const QString& path, int channel)
{
    const AssetPtr asset = AssetManager::getAssetByPath(path);
    // More than a tenth of the pixels is enough, as the background takes its share. Without an
    // asset or a thumbnail this is false too, so a check that a colour is absent says something
    // only once the thumbnail is there.
    return asset && asset->hasThumbnail()
           && shareOf(asset->getThumbnail().toImage(), channel) > 0.1;
}

} // namespace

class BrowserTest : public QObject
{
    Q_OBJECT

    enum Outcome { Done, Refused, Cancelled };

    // The two widgets belong to this editor, so they have to be looked up again whenever it is
    // replaced.
    std::optional<test::Editor> editor;
    QListWidget* view = nullptr;
    QTreeWidget* tree = nullptr;

    void start()
    {
        // Destroys the running editor before it builds the next. Called in the middle of a test,
        // this stands for leaving the program and starting it again.
        editor.emplace(test::Editor::OnDesktop);
        view = editor->find<QListWidget>("assetView");
        tree = editor->find<QTreeWidget>("assetTree");
    }

    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < view->count(); ++row)
            names.append(view->item(row)->text());
        return names;
    }

    QListWidgetItem* viewItem(const QString& name) const
    {
        // Gives null for a name that isn't shown, which tests use to check that an item is gone.
        return view->findItems(name, Qt::MatchExactly).value(0);
    }

    QTreeWidgetItem* treeItem(const QString& name) const
    {
        // Searches the whole tree, and the first match counts. Tests that look up a folder here
        // need its name to occur once.
        return tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }

    QPoint positionOf(QListWidgetItem* item) const
    {
        // The item's rectangle depends on the scroll position, so scrolling has to come first.
        view->scrollToItem(item);
        return view->visualItemRect(item).center();
    }

    QPoint positionOf(QTreeWidgetItem* item) const
    {
        // Scrolling to an item also opens its parents. Inside a closed branch it would have no
        // rectangle to click on.
        tree->scrollToItem(item);
        return tree->visualItemRect(item).center();
    }

    void showFolder(const QString& name)
    {
        // Also decides where files dropped on the view will go, so tests call it before an import.
        test::click(tree->viewport(), positionOf(treeItem(name)));
    }

    void chooseInTree(const QString& name, const QStringList& choice)
    {
        // An empty choice picks nothing, but the entries can still be read from the answers
        // afterwards.
        editor->answers.expectMenu(choice);
        test::openContextMenu(tree->viewport(), positionOf(treeItem(name)));
    }

    void deleteInView(const QString& name, Outcome outcome = Done)
    {
        editor->answers.expectMenu({"Delete"});
        // A refusal is a single message with OK, which takes the place of the question. Cancelled
        // is not handled here and would be answered with Yes.
        editor->answers.expectMessage(outcome == Refused ? QMessageBox::Ok : QMessageBox::Yes);
        test::openContextMenu(view->viewport(), positionOf(viewItem(name)));
    }

    void deleteInTree(const QString& name)
    {
        editor->answers.expectMenu({"Delete"});
        editor->answers.expectMessage(QMessageBox::Yes);
        test::openContextMenu(tree->viewport(), positionOf(treeItem(name)));
    }

    void dropFiles(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        // The drop carries local file URLs, as one from a file manager does, and goes to the
        // folder that the view shows.
        QMimeData data;
        data.setUrls(urls);
        test::drop(view->viewport(), {20, 20}, data);
    }

    void typeNewFolder(const QString& parent, const QString& name, Outcome outcome = Done)
    {
        chooseInTree(parent, {"Create", "New Folder"});
        // The name is typed into a line edit inside the view. QPointer turns null when the view
        // deletes it, which shows below that the editing is over.
        QPointer<QLineEdit> field = test::find<QLineEdit>(view);
        QTest::keyClicks(field, name);
        // Queued before the key press, because that is what brings up the message.
        if (outcome == Refused)
            editor->answers.expectMessage();
        QTest::keyClick(field, outcome == Cancelled ? Qt::Key_Escape : Qt::Key_Return);
        // Waits until the line edit and the item with the provisional name are gone and each
        // queued answer was used. So the name typed can't be "New Folder" itself. A failure here
        // leaves just this helper, and the test goes on to its next step.
        QTRY_VERIFY(!field && !viewItem("New Folder") && editor->answers.allGiven());
    }

    bool showsYellow(const QString& name) const
    {
        const QImage icon = viewItem(name)->icon().pixmap(88).toImage();
        return !test::areaOf(icon, QColor(255, 220, 0), 60).isNull();
    }

private slots:
    // Runs before each row. The world is named after the test and the letters of the row's tag:
    // "dropped on the viewport" adds "droppedontheviewport". A test without rows adds nothing and
    // can reopen its world by the function's name alone. Tags that differ just in digits or signs
    // would give the same name.
    void init()
    {
        QDir(outside({})).removeRecursively();
        start();
        // Each row of a table gets a world of its own.
        editor->createWorld(
            QTest::currentTestFunction()
            + QString(QTest::currentDataTag()).remove(QRegularExpression("[^a-zA-Z]")));
    }

    // The editor goes before the next init removes the source files.
    void cleanup() { editor.reset(); }

    void importsFilesAndFoldersAndFindsThem()
    {
        editor->answers.expectFileDialog(test::writeFile(outside("notes.txt"), "first"));
        showFolder("Models");
        test::click(editor->find<QPushButton>("importBtn"));
        test::writeFile(outside("Kit/Inner/part notes.txt"), "inner");
        // The copy in the world keeps "first", so the two contents tell whether the second import
        // has replaced it.
        test::writeFile(outside("notes.txt"), "second");
        editor->answers.expectMessage();
        // One name is taken and the other is free: the refusal of the first must not stop the
        // second. The slash at the end of the folder's path must not cost it its name.
        dropFiles({outside("notes.txt"), outside("Kit/")});

        QVERIFY(editor->answers.messages[0].startsWith("Failed to import file notes.txt."));
        QCOMPARE(test::readFile(inWorld("Models/notes.txt")), "first");
        QCOMPARE(shownNames(), QStringList({"Kit", "notes.txt"}));
        QVERIFY(AssetManager::getAssetByPath(inWorld("Models/Kit/Inner/part notes.txt")));

        const QPoint kit = positionOf(viewItem("Kit"));
        test::click(view->viewport(), kit);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, kit);
        QCOMPARE(shownNames(), QStringList{"Inner"});
        // The tree follows when a folder is entered in the view.
        QCOMPARE(tree->currentItem(), treeItem("Kit"));

        QTest::keyClicks(editor->find<QLineEdit>("searchBar"), "notes");
        // The view was showing Kit, but the search also finds notes.txt in the folder above and
        // the file inside Inner.
        QCOMPARE(shownNames(), QStringList({"notes.txt", "part notes.txt"}));

        editor->closeWorld();
        QCOMPARE(view->count() + tree->topLevelItemCount(), 0);
    }

    void anImportThatWouldNeverEndIsRefused()
    {
        // The link in Inner leads back to Loop, so copying it would go round without end.
        test::writeFile(outside("Loop/Inner/file.txt"), "text");
        QFile::link(outside("Loop"), outside("Loop/Inner/back"));
        QDir().mkpath(outside("Door"));
        // This link leads to the folder that the import writes to, so the copy would keep finding
        // its own files.
        QFile::link(inWorld("Models"), outside("Door/in"));

        showFolder("Models");
        // The last two are the target folder itself and the world that contains it.
        for (const QString& folder :
             {outside("Loop"), outside("Door"), inWorld("Models"), inWorld({})}) {
            editor->answers.expectMessage();
            dropFiles({folder});
            QVERIFY(editor->answers.messages.last().startsWith("Failed to create folder"));
            // Checked after each attempt: a refused import leaves no half-made copy behind.
            QVERIFY(QDir(inWorld("Models")).isEmpty());
        }
    }

    void aNewFolderIsOneNameInsideTheWorld()
    {
        typeNewFolder("Models", "Dropped", Cancelled);
        // From Models, two steps up lead out of the world, to the path that is checked next.
        for (const char* name : {"../../Escaped", ".."})
            typeNewFolder("Models", name, Refused);
        QVERIFY(!QFileInfo::exists(inWorld("../Escaped")));
        QCOMPARE(shownNames(), QStringList());

        typeNewFolder("Models", "Props");
        QTRY_VERIFY(treeItem("Props"));
        QVERIFY(QFileInfo(inWorld("Models/Props")).isDir());
        // Deleting in the view has to reach the tree and the disk as well.
        deleteInView("Props");
        QVERIFY(!treeItem("Props") && QDir(inWorld("Models")).isEmpty());
    }

    void deletingKeepsTreeViewAndListTrueToTheDisk()
    {
        test::writeFile(outside("Kit/kept.txt"), "text");
        showFolder("Models");
        dropFiles({outside("Kit"), test::writeFile(outside("gone.txt"), "text")});

        // Each is asked about first, by name, and Cancel keeps it.
        editor->answers.expectMenu({"Delete"});
        editor->answers.expectMessage(QMessageBox::Cancel);
        test::openContextMenu(view->viewport(), positionOf(viewItem("gone.txt")));
        // The question names the file, and the check after it shows that asking alone deletes
        // nothing.
        QCOMPARE(editor->answers.messages.last(), "Delete \"gone.txt\" from the disk?");
        QVERIFY(QFileInfo::exists(inWorld("Models/gone.txt")));

        deleteInView("gone.txt");
        QVERIFY(!QFileInfo::exists(inWorld("Models/gone.txt")));
        QVERIFY(!AssetManager::getAssetByPath(inWorld("Models/gone.txt")));
        QCOMPARE(shownNames(), QStringList{"Kit"});

        // Written past the browser, so the asset list doesn't know it. The question still counts 2
        // files, this one and kept.txt, so the count comes from the disk.
        test::writeFile(inWorld("Models/Kit/Deeper/also.txt"), "text");
        deleteInTree("Models");
        QCOMPARE(editor->answers.messages.last(),
                 "Delete the folder \"Models\" from the disk, with the 2 files in it?");
        QVERIFY(!QFileInfo::exists(inWorld("Models")) && !treeItem("Kit"));
        QVERIFY(!AssetManager::getAssetByPath(inWorld("Models/Kit/kept.txt")));
        // With its folder deleted, the view shows what is left in the folder above.
        QCOMPARE(shownNames(), QStringList({"Materials", "Shaders", "Textures"}));

        // The root can be opened as a menu but offers no deletion.
        chooseInTree("Assets", {});
        QCOMPARE(editor->answers.menuEntries.filter("Delete"), QStringList());
    }

    void nothingIsChangedThroughALinkOutOfTheWorld()
    {
        const QString precious = test::writeFile(outside("Mine/precious.txt"), "text");
        // QFile::link takes the target first and the link second. The link is inside the world,
        // what it leads to is not.
        QFile::link(outside("Mine"), inWorld("Link"));
        // The link was made past the browser, which finds it when the world is opened again.
        editor->saveAndReopen();

        showFolder("Link");
        // Importing, deleting and creating a folder behind the link are refused one by one, each
        // with a message.
        editor->answers.expectMessage();
        dropFiles({test::writeFile(outside("new.txt"), "text")});
        deleteInView("precious.txt", Refused);
        typeNewFolder("Link", "New", Refused);
        QCOMPARE(shownNames(), QStringList{"precious.txt"});

        // The link itself belongs to the world and may go, but what it leads to must stay.
        deleteInTree("Link");
        QVERIFY(!treeItem("Link"));
        QCOMPARE(test::readFile(precious), "text");
    }

    void thumbnailsAreRenderedOnceAndFoundAtTheNextStart()
    {
        // The triangle takes its yellow from the library, so a yellow icon can't be the plain file
        // icon.
        dropFiles({test::writeFile(outside("gold.mtl"), "newmtl gold\nKd 1 0.8 0\n"),
                   test::writeFile(
                       outside("gold.obj"),
                       "mtllib gold.mtl\nusemtl gold\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")});
        // The import doesn't wait for the picture, which arrives later.
        QVERIFY(!showsYellow("gold.obj"));
        QTRY_VERIFY_WITH_TIMEOUT(showsYellow("gold.obj"), test::PATIENCE_MS);

        // After a restart the icon is there as soon as the world is open, and the idle render
        // thread shows that it was stored and not drawn again.
        start();
        editor->openWorld(QTest::currentTestFunction());
        QVERIFY(showsYellow("gold.obj"));
        QVERIFY(!renderThread().isRunning());
    }

    void aDraggedModelLandsInTheWorldAndStays()
    {
        dropFiles({test::testModel("Collada/duck.dae")});
        test::dragAndDrop(view->viewport(), positionOf(viewItem("duck.dae")), editor->view(),
                          editor->toViewport({2, 0, 0}));
        // A new world already has one mesh, so the dropped one makes two.
        QTRY_COMPARE_WITH_TIMEOUT(editor->scene()->meshes.size(), 2, test::PATIENCE_MS);

        editor->saveAndReopen();
        const ovra::MeshNodePtr duck = editor->scene()->meshes.last();
        // The path is stored relative to the world's folder.
        QCOMPARE(duck->meshPath, "duck.dae");
        QVERIFY(duck->getMesh());
        // The drop is given as a pixel, so the place in the scene is compared with some tolerance.
        QVERIFY(duck->pos.distanceToPoint({2, 0, 0}) < 0.5f);
    }

    void aModelBringsTheFilesThatItNames()
    {
        showFolder("Models");
        dropFiles({writeTexturedBox(outside("Kit"), "crate", Qt::red)});
        // The library and the picture keep their places relative to the model, so its references
        // work without a change to either file.
        QCOMPARE(test::readFile(inWorld("Models/crate.mtl")),
                 test::readFile(outside("Kit/crate.mtl")));
        QVERIFY(QFileInfo(inWorld("Models/maps/crate.png")).isFile());
        QVERIFY(AssetManager::getAssetByPath(inWorld("Models/maps/crate.png")));
        QTRY_VERIFY_WITH_TIMEOUT(pictureShows(inWorld("Models/crate.obj"), 0), test::PATIENCE_MS);

        // Dropped onto the viewport from outside, it comes into the world the same way.
        editor->openWorld(QTest::currentTestFunction());
        const QString barrel = writeTexturedBox(outside("Other"), "barrel", Qt::blue);
        test::dropText(editor->view(), editor->toViewport({2, 0, 0}), barrel);
        // Dropped on the viewport, the model goes into the folder that was showing, and the node
        // then uses the copy and not the source.
        QVERIFY(QFileInfo(inWorld("Models/maps/barrel.png")).isFile());
        const auto node = editor->selected().dynamicCast<ovra::MeshNode>();
        QCOMPARE(node->meshPath, inWorld("Models/barrel.obj"));
        QStringList textures;
        for (const auto& property :
             node->getMaterial().staticCast<ovra::CustomMaterial>()->getProperties())
            textures.append(property->getValue().toString());
        QVERIFY(textures.contains(inWorld("Models/maps/barrel.png")));

        // From the Asset Browser, the same model gets the same name.
        test::dropText(editor->view(), editor->toViewport({-2, 0, 0}),
                       inWorld("Models/barrel.obj"));
        QCOMPARE(editor->selected()->getName(), node->getName());
        // The name comes from the object inside the OBJ file, not from barrel.obj.
        QCOMPARE(node->getName(), "Box");

        editor->saveAndReopen();
        QCOMPARE(editor->scene()->meshes.last()->meshPath, "Models/barrel.obj");
        QTRY_VERIFY_WITH_TIMEOUT(pictureShows(inWorld("Models/barrel.obj"), 2), test::PATIENCE_MS);
    }

    void modelsKeepTheirOwnTexturesOfTheSameName_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<bool>("dropOnViewport");
        // A null library lets each model have one of its own name, red.mtl and blue.mtl, so just
        // the pictures clash.
        QTest::newRow("each with its own library") << QString() << false;
        QTest::newRow("libraries of the same name") << "paint.mtl" << false;
        QTest::newRow("dropped on the viewport") << QString() << true;
    }

    void modelsKeepTheirOwnTexturesOfTheSameName()
    {
        QFETCH(QString, library);
        QFETCH(bool, dropOnViewport);
        showFolder("Models");
        // Both models call their picture tex/diffuse.png, and in one folder they would share the
        // first one.
        dropFiles(
            {writeTexturedBox(outside("Red"), "red", Qt::red, true, "tex/diffuse.png", library)});
        const QString blue =
            writeTexturedBox(outside("Blue"), "blue", Qt::blue, true, "tex/diffuse.png", library);
        if (dropOnViewport)
            test::dropText(editor->view(), editor->toViewport({2, 0, 0}), blue);
        else
            dropFiles({blue});

        // Nothing of the first is replaced, and the second has its own.
        QCOMPARE(colourOf(inWorld("Models/tex/diffuse.png")), QColor(Qt::red));
        QCOMPARE(test::readFile(inWorld("Models/red.obj")), test::readFile(outside("Red/red.obj")));
        // The second model has to go elsewhere, since beside the first its reference would lead to
        // the red picture.
        const QString copy = copyOf("blue.obj");
        QVERIFY(QFileInfo(copy).isFile());
        QVERIFY(copy != inWorld("Models/blue.obj"));

        // Each model is placed again from its copy and must have one texture, in its own colour.
        for (const auto& [model, colour] :
             {std::pair(inWorld("Models/red.obj"), QColor(Qt::red)), {copy, QColor(Qt::blue)}}) {
            test::dropText(editor->view(), editor->toViewport({0, 0, 0}), model);
            const QStringList textures = texturesOf(editor->selected());
            QCOMPARE(textures.size(), 1);
            QCOMPARE(colourOf(textures[0]), colour);
        }
        QTRY_VERIFY_WITH_TIMEOUT(pictureShows(copy, 2), test::PATIENCE_MS);
        QTRY_VERIFY_WITH_TIMEOUT(pictureShows(inWorld("Models/red.obj"), 0), test::PATIENCE_MS);
        // The blue picture is known to be there by now, so the absence of red means something.
        QVERIFY(!pictureShows(copy, 0));

        // Brought in again, the same model finds its own copy and adds no other.
        const int files = AssetManager::getAssets().size();
        editor->answers.expectMessage();
        dropFiles({blue});
        QCOMPARE(editor->answers.messages.size(), 1);
        QVERIFY(editor->answers.messages[0].startsWith("Failed to import file blue.obj."));
        // The number of assets is the same, so the pictures and the library weren't copied a
        // second time either.
        QCOMPARE(AssetManager::getAssets().size(), files);
    }

    void filesLeftBehindAreNamedOnce_data()
    {
        QTest::addColumn<QString>("brought");
        QTest::addColumn<bool>("dropOnViewport");
        QTest::addColumn<bool>("leftBehind");
        QTest::newRow("model imported") << "Deep/Kit/wall.obj" << false << true;
        QTest::newRow("model dropped on the viewport") << "Deep/Kit/wall.obj" << true << true;
        // The folder brings them to where the model's copy looks for them.
        QTest::newRow("folder around them imported") << "Deep" << false << false;
    }

    void filesLeftBehindAreNamedOnce()
    {
        QFETCH(QString, brought);
        QFETCH(bool, dropOnViewport);
        QFETCH(bool, leftBehind);
        // The model is in Deep/Kit and names this as ../Shared/stone.png, which lies beyond its
        // own folder. Importing the model alone leaves it behind.
        const QString far = outside("Deep/Shared/stone.png");
        writePicture(far, Qt::gray);
        writePicture(outside("Deep/Kit/maps/own.png"), Qt::green);
        // Two materials name the same file beyond the model's folder.
        test::writeFile(outside("Deep/Kit/wall.mtl"), "newmtl paint\nmap_Kd ../Shared/stone.png\n"
                                                      "newmtl plaster\nmap_Kd ../Shared/stone.png\n"
                                                      "map_Bump maps/own.png\n");
        // The extra face uses the second material, so both that name the far file are in use.
        test::writeFile(outside("Deep/Kit/wall.obj"),
                        test::objBox({}, "Box", "mtllib wall.mtl\nusemtl paint\n")
                            + "usemtl plaster\nf 1 2 3\n");

        showFolder("Models");
        // An answer is queued just where a message is due, and the count below confirms that it
        // came once or not at all.
        if (leftBehind)
            editor->answers.expectMessage();
        if (dropOnViewport)
            test::dropText(editor->view(), editor->toViewport({2, 0, 0}), outside(brought));
        else
            dropFiles({outside(brought)});

        QCOMPARE(editor->answers.messages.size(), leftBehind ? 1 : 0);
        const QString copy = copyOf("wall.obj");
        // What lies below the model's folder comes along in each case.
        QVERIFY(QFileInfo(QFileInfo(copy).path() + "/maps/own.png").isFile());
        QCOMPARE(QFileInfo(QFileInfo(copy).path() + "/../Shared/stone.png").isFile(), !leftBehind);
        if (leftBehind) {
            const QString message = editor->answers.messages[0];
            // Two materials miss the same file, but the message has its path once.
            QCOMPARE(message.count(QDir::toNativeSeparators(far)), 1);
            // A file that did come along must not be listed as missing.
            QVERIFY(!message.contains("own.png"));
        }
    }

    void aMissingFileIsNeverAnothersOfTheSameName_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("dropOnViewport");
        QTest::newRow("a picture beside it, imported") << "paint.png" << false;
        QTest::newRow("a picture beside it, dropped on the viewport") << "paint.png" << true;
        QTest::newRow("a picture in a folder below it") << "maps/paint.png" << false;
        QTest::newRow("a picture beyond its folder") << "../Shared/paint.png" << false;
        QTest::newRow("its material library") << "paint.mtl" << false;
    }

    void aMissingFileIsNeverAnothersOfTheSameName()
    {
        QFETCH(QString, missing);
        QFETCH(bool, dropOnViewport);
        // Another model's files are in the world where the box would look for its own.
        const QString others = QDir::cleanPath(inWorld("Models/" + missing));
        // For the picture rows this is the sought file itself. For the library row it is the
        // picture that the other model's library names, so a box that took that library would turn
        // red.
        writePicture(QFileInfo(others).path() + "/paint.png", Qt::red);
        const bool libraryMissing = missing.endsWith(".mtl");
        if (libraryMissing)
            test::writeFile(others, "newmtl paint\nmap_Kd paint.png\n");
        // Kept for comparison, because the import must not change the other model's file.
        const QByteArray withOthers = test::readFile(others);

        // Whatever the row, the file that the box names doesn't exist beside its source.
        const QString box =
            libraryMissing ? test::writeFile(
                outside("Kit/box.obj"), test::objBox({}, "Box", "mtllib paint.mtl\nusemtl paint\n"))
                           : writeTexturedBox(outside("Kit"), "box", Qt::blue, false, missing);
        showFolder("Models");
        editor->answers.expectMessage();
        if (dropOnViewport)
            test::dropText(editor->view(), editor->toViewport({2, 0, 0}), box);
        else
            dropFiles({box});

        // It is named, and drawn without it.
        QCOMPARE(editor->answers.messages.size(), 1);
        const QString message = editor->answers.messages[0];
        // The message gives the place beside the source, not the one in the world where another
        // file of that name lies.
        QVERIFY2(
            message.contains(QDir::toNativeSeparators(QDir::cleanPath(outside("Kit/" + missing)))),
            qPrintable(message));
        QCOMPARE(test::readFile(others), withOthers);
        const QString copy = copyOf("box.obj");
        // A drop on the viewport has placed the box already. After an import it still has to be
        // placed for the checks on the selected node.
        if (!dropOnViewport)
            test::dropText(editor->view(), editor->toViewport({2, 0, 0}), copy);
        QCOMPARE(editor->selected().dynamicCast<ovra::MeshNode>()->meshPath, copy);
        QCOMPARE(texturesOf(editor->selected()), QStringList());
        // Without a thumbnail the next check would pass for the wrong reason.
        QVERIFY(QTest::qWaitFor([&] { return AssetManager::getAssetByPath(copy)->hasThumbnail(); },
                                test::PATIENCE_MS));
        QVERIFY(!pictureShows(copy, 0));
    }

    void aModelNeverWearsAPictureThatAnotherBrings_data()
    {
        QTest::addColumn<QString>("format");
        // Where the bare model goes, and what it looks for in vain, then the same of the model
        // that has its picture: folders of the world, and paths from the model's folder.
        QTest::addColumn<QString>("bareFolder");
        QTest::addColumn<QString>("bareLooksFor");
        QTest::addColumn<QString>("paintedFolder");
        QTest::addColumn<QString>("paintedBrings");
        QTest::addColumn<bool>("bareFirst");
        QTest::addColumn<bool>("dropOnViewport");
        // Three formats, two orders and two ways in give twelve rows in which both models look for
        // paint.png in Models.
        for (const char* format : {"obj", "dae", "fbx"}) {
            for (const bool bareFirst : {true, false}) {
                for (const bool onViewport : {false, true}) {
                    QTest::addRow("%s, %s first, %s", format, bareFirst ? "bare" : "painted",
                                  onViewport ? "dropped on the viewport" : "imported")
                        << format << "Models"
                        << "paint.png"
                        << "Models"
                        << "paint.png" << bareFirst << onViewport;
                }
            }
        }
        QTest::newRow("in a folder below both") << "obj"
                                                << "Models"
                                                << "maps/paint.png"
                                                << "Models"
                                                << "maps/paint.png" << true << false;
        // From Models/Kit, ../paint.png is Models/paint.png, which is where the painted model
        // would put its picture.
        QTest::newRow("beyond the bare one's folder") << "obj"
                                                      << "Models/Kit"
                                                      << "../paint.png"
                                                      << "Models"
                                                      << "paint.png" << true << false;
        // The other way round: the bare model looks down into Sub, and the painted one is brought
        // there.
        QTest::newRow("the painted one brought into a folder below")
            << "dae"
            << "Models"
            << "Sub/paint.png"
            << "Models/Sub"
            << "paint.png" << true << false;
        QTest::newRow("a material library") << "obj"
                                            << "Models"
                                            << "paint.mtl"
                                            << "Models"
                                            << "paint.mtl" << true << false;
        // On a disk that ignores letter case, Paint.png and paint.png are one file.
        QTest::newRow("letters of other case") << "fbx"
                                               << "Models"
                                               << "Paint.png"
                                               << "Models"
                                               << "paint.png" << true << false;
        QTest::newRow("letters of other case, dropped on the viewport")
            << "obj"
            << "Models"
            << "PAINT.png"
            << "Models"
            << "paint.png" << true << true;
    }

    void aModelNeverWearsAPictureThatAnotherBrings()
    {
        QFETCH(QString, format);
        QFETCH(QString, bareFolder);
        QFETCH(QString, bareLooksFor);
        QFETCH(QString, paintedFolder);
        QFETCH(QString, paintedBrings);
        QFETCH(bool, bareFirst);
        QFETCH(bool, dropOnViewport);
        // Models is there from the start, so just a subfolder such as Models/Kit is created. Its
        // parent must already be in the tree.
        for (const QString& folder : {bareFolder, paintedFolder}) {
            const QString name = QFileInfo(folder).fileName();
            if (!treeItem(name)) {
                typeNewFolder(QFileInfo(folder).path(), name);
                QTRY_VERIFY(treeItem(name));
            }
        }
        // Without a colour no picture is written, so this model looks for one in vain.
        const QString bare = writePaintedBox(outside("Bare"), "bare", format, bareLooksFor);
        const QString painted =
            writePaintedBox(outside("Painted"), "painted", format, paintedBrings, Qt::blue);
        const auto bringIn = [&](const QString& model, const QString& folder) {
            // A drop on the viewport isn't told a folder, so the rows that use it have Models for
            // both.
            if (dropOnViewport)
                return test::dropText(editor->view(), editor->toViewport({2, 0, 0}), model);
            showFolder(QFileInfo(folder).fileName());
            dropFiles({model});
        };
        // One message is due in all, for the bare model, whichever comes first.
        editor->answers.expectMessage();
        for (const QString& model :
             bareFirst ? QStringList{bare, painted} : QStringList{painted, bare})
            bringIn(model, model == bare ? bareFolder : paintedFolder);

        // The bare one is named.
        QCOMPARE(editor->answers.messages.size(), 1);
        QVERIFY2(editor->answers.messages[0].contains(
                     QDir::toNativeSeparators(QDir::cleanPath(outside("Bare/" + bareLooksFor)))),
                 qPrintable(editor->answers.messages[0]));
        const QString bareCopy = copyOf("bare." + format);
        const QString paintedCopy = copyOf("painted." + format);
        // Each keeps its own look, in its picture and placed again.
        QTRY_VERIFY_WITH_TIMEOUT(pictureShows(paintedCopy, 2), test::PATIENCE_MS);
        // The thumbnail must be there before its lack of blue proves anything.
        QVERIFY(
            QTest::qWaitFor([&] { return AssetManager::getAssetByPath(bareCopy)->hasThumbnail(); },
                            test::PATIENCE_MS));
        QVERIFY(!pictureShows(bareCopy, 2));
        // The stored picture may date from before the painted model came. A new one is drawn with
        // both in the world, and not a single pixel may be blue.
        const QImage bareNow = pictureNow(bareCopy);
        QVERIFY(!bareNow.isNull());
        QCOMPARE(shareOf(bareNow, 2), 0.0);
        // Placing the copy again reads its textures anew, now that the other's picture is there.
        test::dropText(editor->view(), editor->toViewport({0, 0, 0}), bareCopy);
        QCOMPARE(editor->selected().dynamicCast<ovra::MeshNode>()->meshPath, bareCopy);
        QCOMPARE(texturesOf(editor->selected()), QStringList());
        test::dropText(editor->view(), editor->toViewport({0, 0, 0}), paintedCopy);
        const QStringList textures = texturesOf(editor->selected());
        QCOMPARE(textures.size(), 1);
        QCOMPARE(colourOf(textures[0]), QColor(Qt::blue));

        // None of the files that came with the painted one answers a name that the bare one looks
        // for, on a disk that tells letter case or not.
        const QString sought =
            QDir::cleanPath(QFileInfo(bareCopy).path() + '/' + bareLooksFor).toCaseFolded();
        // Compared without regard to letter case, so the test finds a clash of Paint.png and
        // paint.png on either kind of disk.
        for (const AssetPtr& asset : qAsConst(AssetManager::getAssets()))
            QVERIFY2(asset->path.toCaseFolded() != sought, qPrintable(asset->path));
    }

    void aDroppedFolderArrivesWholeWithItsModels_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("texture");
        // Whether a model of the world looks in vain for the texture where the folder puts it, so
        // that the model and what it brings go into a folder of their own.
        QTest::addColumn<bool>("soughtThere");
        // "crate" comes before "tex" by name and "zcrate" after it, so the folder is met before
        // the model in one case and after it in the other.
        QTest::newRow("the model before its texture's folder") << "crate"
                                                               << "tex/wood.png" << false;
        QTest::newRow("the model after its texture's folder") << "zcrate"
                                                              << "tex/wood.png" << false;
        QTest::newRow("its texture two folders down") << "crate"
                                                      << "tex/oak/wood.png" << false;
        QTest::newRow("the model put apart") << "crate"
                                             << "tex/wood.png" << true;
        QTest::newRow("the model after its texture's folder, put apart") << "zcrate"
                                                                         << "tex/wood.png" << true;
    }

    void aDroppedFolderArrivesWholeWithItsModels()
    {
        QFETCH(QString, model);
        QFETCH(QString, texture);
        QFETCH(bool, soughtThere);
        showFolder("Models");
        test::writeFile(outside("First/Old/kept.txt"), "kept");
        dropFiles({outside("First/Old")});
        if (soughtThere) {
            editor->answers.expectMessage();
            // The seeker is in Models and names Kit/tex/wood.png. That is exactly where the folder
            // Kit would put its picture, so the picture may not go there.
            dropFiles({writeTexturedBox(outside("Seeker"), "seeker", {}, false, "Kit/" + texture)});
        }

        writeTexturedBox(outside("Kit"), model, Qt::green, true, texture);
        // Files that no model names have to arrive too, also from the folder that holds the
        // texture.
        writePicture(outside("Kit/tex/extra.png"), Qt::red);
        test::writeFile(outside("Kit/tex/readme.txt"), "read me");
        test::writeFile(outside("Again/Old/new.txt"), "new");
        // The seeker may have brought a message already, so later ones are counted from here.
        const int before = editor->answers.messages.size();
        editor->answers.expectMessage();
        // Old exists in the world, Kit doesn't. The refusal of one must not keep the other out.
        dropFiles({outside("Kit"), outside("Again/Old")});

        // The folder that was there before is refused, and only that.
        QCOMPARE(editor->answers.messages.mid(before),
                 QStringList{"Failed to create folder Old. Aborting import for this folder"});
        QVERIFY(!QFileInfo::exists(inWorld("Models/Old/new.txt")));
        QCOMPARE(test::readFile(inWorld("Models/Old/kept.txt")), "kept");

        // Each of the folder's files came once, under its own name.
        const auto filesBelow = [](const QString& folder) {
            // Files are listed by name and content without their folder, so a model put apart
            // still matches its source. A file that came twice would be an entry too many.
            QMultiMap<QString, QByteArray> files;
            QDirIterator entries(folder, QDir::Files, QDirIterator::Subdirectories);
            while (entries.hasNext()) {
                const QString file = entries.next();
                files.insert(entries.fileName(), test::readFile(file));
            }
            return files;
        };
        QCOMPARE(filesBelow(inWorld("Models/Kit")), filesBelow(outside("Kit")));
        // Neither belongs to the model, so they stay in tex even if the model and its picture are
        // put apart.
        for (const QString& file : {QString("tex/extra.png"), QString("tex/readme.txt")}) {
            QVERIFY2(AssetManager::getAssetByPath(inWorld("Models/Kit/" + file)), qPrintable(file));
        }
        const QString copy = copyOf(model + ".obj");
        // Put apart, the model goes into a folder of its own name, such as Models/Kit/crate.
        QCOMPARE(QFileInfo(copy).path(),
                 inWorld(soughtThere ? "Models/Kit/" + model : "Models/Kit"));
        if (!soughtThere)
            QVERIFY(QFileInfo(inWorld("Models/Kit/" + texture)).isFile());
        else
            QVERIFY(!QFileInfo::exists(inWorld("Models/Kit/" + texture)));

        // The model wears its own texture.
        test::dropText(editor->view(), editor->toViewport({0, 0, 0}), copy);
        const QStringList textures = texturesOf(editor->selected());
        // Wherever the model went, its texture has the same place relative to it.
        QCOMPARE(textures, QStringList{QFileInfo(copy).path() + '/' + texture});
        QTRY_VERIFY_WITH_TIMEOUT(pictureShows(copy, 1), test::PATIENCE_MS);
    }

    void aModelThatCantBeReadIsNamedAndKeepsTheFileIcon()
    {
        showFolder("Models");
        // Set up before the drop, so that the result can't come too early to be counted.
        const QSignalSpy pictures(&renderThread(), &RenderThread::thumbnailComplete);
        editor->answers.expectMessage();
        dropFiles({test::writeFile(outside("new.blend"), QByteArray(2016, '\x7f'))});
        QVERIFY(editor->answers.messages.last().contains("\"new.blend\""));
        QVERIFY(editor->answers.messages.last().contains("older versions"));

        // The thread reports a result for a model that it can't draw as well, which gives the test
        // something to wait for.
        QTRY_COMPARE_WITH_TIMEOUT(pictures.size(), 1, test::PATIENCE_MS);
        // The spy may count the signal before the browser has handled it, so pending events are
        // run first. Otherwise a thumbnail set by mistake could be missed.
        QCoreApplication::processEvents();
        QVERIFY(!AssetManager::getAssetByPath(inWorld("Models/new.blend"))->hasThumbnail());
        // The file is imported all the same and shows the general icon.
        QCOMPARE(viewItem("new.blend")->icon().pixmap(88).toImage(),
                 QIcon(":/icons/ic_file.svg").pixmap(88).toImage());
    }

    void aModelGetsANewPictureWhenItOrItsTexturesArrive()
    {
        const QString crate = inWorld("Models/crate.obj");
        const auto drawn = [&](const QString& path) {
            return QTest::qWaitFor(
                [&] { return AssetManager::getAssetByPath(path)->hasThumbnail(); },
                test::PATIENCE_MS);
        };
        showFolder("Models");
        editor->answers.expectMessage();
        // The picture isn't written yet, so the model arrives without it and is drawn plain.
        dropFiles({writeTexturedBox(outside("Later"), "crate", Qt::red, false)});
        QVERIFY(editor->answers.messages.last().contains("crate.png"));
        QVERIFY(drawn(crate));
        QVERIFY(!pictureShows(crate, 0));

        writeTexturedBox(outside("Later"), "crate", Qt::red);
        // Just the maps folder is dropped. It lands beside the model, where the library looks for
        // it, and that has to bring a new picture of a model which already had one.
        dropFiles({outside("Later/maps")});
        QTRY_VERIFY_WITH_TIMEOUT(pictureShows(crate, 0), test::PATIENCE_MS);

        // Another model of that name gets its own picture, and so do both at the next start,
        // though they share a row of the cache.
        showFolder("Textures");
        const QString other = inWorld("Textures/crate.obj");
        dropFiles({writeTexturedBox(outside("Again"), "crate", Qt::blue)});
        QTRY_VERIFY_WITH_TIMEOUT(pictureShows(other, 2), test::PATIENCE_MS);
        // A restart shows whether the two pictures were stored apart, as both models are called
        // crate.obj.
        start();
        editor->openWorld(QTest::currentTestFunction());
        // The icons are read from the view, so each folder has to be shown first. Spelling out the
        // first pair gives the list its type.
        for (const auto& [folder, channel] : {std::pair("Textures", 2), {"Models", 0}}) {
            showFolder(folder);
            QTRY_VERIFY_WITH_TIMEOUT(
                shareOf(viewItem("crate.obj")->icon().pixmap(88).toImage(), channel) > 0.1,
                test::PATIENCE_MS);
        }
    }

    void exitStopsTheThreadWithRequestsQueued()
    {
        // Some of them hold only lines or points, and one names a material library that isn't
        // there.
        editor->answers.expectMessage();
        editor->answers.expectMessage();
        // A folder with many models fills the queue of the render thread.
        dropFiles({test::testModel("OBJ")});
        QVERIFY(editor->answers.messages[0].contains("\"testline.obj\" can't be read"));
        QVERIFY(editor->answers.messages[1].contains("cube_mtllib_after_g.mat"));
        // The thread has to be at work still, or the exit would have nothing to interrupt.
        QVERIFY(renderThread().isRunning());
        editor->trigger("actionExit");
        // Checked without a wait: the exit itself has to end the thread before it returns,
        // whatever is left in the queue.
        QVERIFY(renderThread().isFinished());
    }
};

TARNWICK_TEST_MAIN(BrowserTest)
#include "browser_test.moc"
