// The built program as a process, used with nothing but the mouse and the keyboard. It is judged by
// the picture on the screen, by what its library holds, and by its exit code.

#include "core/projectdatabase.h"
#include "io/binaryjson.h"
#include "journey/user.h"
#include "startup.h"

#include <QSqlQuery>

namespace {

// What stands out against the default world, which is grey.

struct Hues
{
    // Degrees on the colour wheel, and both ends belong to the range. A pure grey has the hue -1
    // in Qt, so it falls outside any range that starts at 0.
    int from;
    int to;
};
constexpr Hues X_ARROW{0, 12};
constexpr Hues GRASS{70, 115};

/// The pixels of those hues, from left to right.
QVector<QPoint> pixelsOf(const Hues& hues, const QImage& image)
{
    // Columns are the outer loop, so the list is sorted by x. grassOffset() takes its middle entry
    // as the median column, and dragCube() reads an entry three quarters along; rows first would
    // break both.
    QVector<QPoint> pixels;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor color = image.pixelColor(x, y).toHsv();
            if (color.hue() >= hues.from && color.hue() <= hues.to && color.saturation() > 128)
                pixels.append({x, y});
        }
    }
    return pixels;
}

/// The share of the pixels that are plainly not the same in both.
double changeBetween(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size, as b is read at the coordinates of a. A pixel counts
    // from a grey difference of 17 on, so slight noise is left out.
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            changed += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 16;
    }
    return double(changed) / (a.width() * a.height());
}

/// A picture of something, unlike a viewport that is blank or shows only a sky of one colour.
bool isRich(const QImage& image)
{
    // One pixel in sixteen is looked at, and the mask drops the low three bits of each channel: a
    // red of 200 and one of 207 count as the same. A smooth gradient thus yields few colours.
    QSet<QRgb> colors;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colors.insert(image.pixel(x, y) & 0xf8f8f8);
    }
    return colors.size() > 200;
}

/// The rows of the user's library, which is left as it is.
QVector<ProjectRow> libraryOf(const User& user)
{
    // Declared before the handle and the query, so it runs after both are gone. Qt warns about a
    // connection that is removed while something still uses it.
    const auto disconnect = qScopeGuard([] { QSqlDatabase::removeDatabase("journey"); });
    QSqlDatabase library = QSqlDatabase::addDatabase("QSQLITE", "journey");
    library.setDatabaseName(user.home() + "/.local/share/Tarnwick/TwkLibrary.db");
    // Opened for reading only, SQLite doesn't create a missing file. The query then yields no row,
    // and the library counts as empty.
    library.setConnectOptions("QSQLITE_OPEN_READONLY");
    library.open();

    QVector<ProjectRow> rows;
    for (QSqlQuery query("SELECT name, scene, thumbnail, guid FROM projects", library);
         query.next();) {
        // The fields are filled by position, and the two that the query doesn't ask for stay
        // empty. A new column in the query shifts the indexes here.
        rows.append({query.value(0).toString(),
                     query.value(1).toByteArray(),
                     query.value(2).toByteArray(),
                     {},
                     {},
                     query.value(3).toString()});
    }
    return rows;
}

// Looks at the direct children of the root only. The result is empty when the scene can't be
// decoded or has no such node, which save() takes as "not stored yet".
QJsonObject nodeOf(const ProjectRow& world, const QString& name)
{
    const QJsonObject document = BinaryJson::decode(world.scene).value_or(QJsonObject());
    for (const QJsonValue node : document["scene"]["rootNode"]["children"].toArray()) {
        if (node["name"] == name)
            return node.toObject();
    }
    return {};
}

} // namespace

/// A step may be a function with checks of its own. The first to fail ends the journey.
#define STEP(call)                                                                                 \
    do {                                                                                           \
        step = #call;                                                                              \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// The steps are plain members with QVERIFY in them, which returns from the step alone. STEP looks
// at the outcome after each call and leaves the caller too, so a journey doesn't go on from a
// state it never reached.
class NewUserTest : public QObject
{
    Q_OBJECT

    Landmarks at;
    // Replaced by startInEmptyHome() and dropped by cleanup(). The home goes with it, so what is
    // needed from a library must be read before that.
    std::unique_ptr<User> user;
    // Points to the literal that STEP makes of its call. An inner STEP overwrites it, so a drag
    // that fails within animateCube() is reported as that drag.
    const char* step = "";

    // The points count from the corner of the view; add view.topLeft() to get a place on the
    // screen.
    QVector<QPoint> find(const Hues& hues, const QRect& view) const
    {
        return pixelsOf(hues, user->looksAt(view));
    }

    /// How far the grass is from the middle of the view, in heights of the view.
    std::optional<double> grassOffset(const QRect& view) const
    {
        // The grass must cover at least a hundredth of the height squared: in a view 500 high,
        // 2500 pixels. Stray green pixels are thus not taken for the cube.
        const QVector<QPoint> grass = find(GRASS, view);
        if (grass.size() < view.height() * view.height() / 100)
            return {};
        // The median column, measured from the middle. In a view of 800 by 500 with the median at
        // 500, this is (500 - 400) / 500 = 0.2.
        return (grass[grass.size() / 2].x() - view.width() / 2.0) / view.height();
    }

    bool seesGrassBetween(double left, double right, const QRect& view) const
    {
        // Takes a new picture on every try. A view without enough grass counts as not there yet,
        // and the wait goes on.
        return user->waitsUntil([&] {
            const std::optional<double> offset = grassOffset(view);
            return offset && *offset > left && *offset < right;
        });
    }

    void startInEmptyHome()
    {
        // The old program must end before the next one starts. The assignment alone would build
        // the new user first and destroy the old one after.
        user.reset();
        user = std::make_unique<User>(PROGRAM);
        QVERIFY(user->seesWindow("Tarnwick "));
        QVERIFY(user->sees(at.createWorld));
        QVERIFY(libraryOf(*user).isEmpty());
    }

    void createWorld(const QString& name)
    {
        QVERIFY(user->clicks(at.createWorld));
        QVERIFY(user->answers("New World", name));
        QVERIFY(user->seesWindow("Tarnwick - " + name));
        // value(0) gives an empty row for an empty library, so a missing world fails the
        // comparison.
        QCOMPARE(libraryOf(*user).value(0).name, name);
    }

    void addCube()
    {
        // The red arrow appears once the cube is there and selected, which dragCube() needs.
        QVERIFY(
            user->doubleClicks(at.cube, [&] { return !find(X_ARROW, at.editorView).isEmpty(); }));
    }

    void coverWithGrass()
    {
        // Rules out green that was there before, so that what is seen below comes from the
        // material.
        QVERIFY(!grassOffset(at.editorView));
        QVERIFY(user->clicks(at.materialsTab));
        QVERIFY(user->clicks(at.grass));
        QVERIFY(seesGrassBetween(-0.05, 0.05, at.editorView));
    }

    /// Both are in heights of the view: by how much, and where that should leave it.
    void dragCube(double distance, double destination)
    {
        const QVector<QPoint> arrow = find(X_ARROW, at.editorView);
        QVERIFY(!arrow.isEmpty());
        // Three quarters along the sorted pixels lies towards the right end of the arrow. Of 200
        // pixels it is number 150.
        const QPoint head = at.editorView.topLeft() + arrow[arrow.size() * 3 / 4];
        user->drags(head, head + QPoint(int(distance * at.editorView.height()), 0));
        QVERIFY(seesGrassBetween(destination - 0.1, destination + 0.1, at.editorView));
    }

    void keyPosition() { QVERIFY(user->chooses(at.insertKeyframe, at.positionEntry)); }

    /// The cube passes both sides, so it is neither left where it was nor stuck at its first key.
    void watchCubeTravel(const QRect& view)
    {
        // Both bands leave out the resting places at -0.4 and 0.4, and the order matches the
        // animation, which runs from left to right.
        QVERIFY(seesGrassBetween(-0.25, -0.02, view));
        QVERIFY(seesGrassBetween(0.02, 0.25, view));
    }

    void animateCube()
    {
        QVERIFY(user->clicks(at.timelineTab));
        STEP(dragCube(-0.4, -0.4));
        STEP(keyPosition());
        user->clicksAt(at.rulerAtThreeSeconds);
        // From -0.4, a drag by 0.8 ends at 0.4. The ruler has been moved first, so this key
        // belongs to three seconds and the one before to zero.
        STEP(dragCube(0.8, 0.4));
        STEP(keyPosition());
    }

    void playInEditor()
    {
        QVERIFY(user->clicks(at.playScene));
        STEP(watchCubeTravel(at.editorView));
        QVERIFY(user->clicks(at.stopScene));
        QVERIFY(user->sees(at.playScene));
    }

    void save()
    {
        // Reads and decodes the library anew on every call, since the program writes it in its own
        // time.
        const auto storedCube = [&] { return nodeOf(libraryOf(*user).value(0), "Cube"); };
        QVERIFY(storedCube().isEmpty());
        user->presses("ctrl+s");
        QVERIFY(user->waitsUntil([&] { return !storedCube().isEmpty(); }));

        const QJsonObject cube = storedCube();
        QVERIFY(cube["material"]["diffuseTexture"].toString().contains("grass"));
        const QJsonValue position = cube["animations"][0]["properties"][0];
        QCOMPARE(position["name"].toString(), "position");
        const QJsonValue keys = position["keyFrames"][0]["keys"];
        QCOMPARE(keys.toArray().size(), 2);
        // The default of -1 keeps a missing time from passing as zero.
        QCOMPARE(keys[0]["time"].toDouble(-1), 0.0);
        // Rounded, as a click on the ruler may land a little beside the mark: 2.9 still counts as
        // 3.
        QCOMPARE(qRound(keys[1]["time"].toDouble()), 3);
        QVERIFY(keys[0]["value"].toDouble() < -1 && keys[1]["value"].toDouble() > 1);

        const QImage thumbnail = QImage::fromData(libraryOf(*user).value(0).thumbnail);
        QVERIFY(!pixelsOf(GRASS, thumbnail).isEmpty());
    }

    void exportTo(const QString& archive)
    {
        // The archive's name must end in four characters that the program adds itself: for
        // "lawn.zip", "lawn" is typed.
        QVERIFY(user->chooses(at.fileMenu, at.exportEntry));
        // Who types a name seldom adds ".zip".
        QVERIFY(user->answers("Choose export path", archive.chopped(4)));
        QVERIFY2(user->waitsUntil([&] { return !user->isInWindow("Choose export path"); }),
                 "The export dialog didn't take Return as saving");
        QVERIFY(user->waitsUntil([&] { return QFile::exists(archive); }));
    }

    void importFrom(const QString& archive, const ProjectRow& original)
    {
        QVERIFY(user->clicks(at.importWorld));
        QVERIFY(user->answers("Import World", archive));
        QVERIFY(user->seesWindow("Tarnwick - " + original.name));
        QVERIFY(seesGrassBetween(-0.5, 0.5, at.editorView));

        // The scene and the thumbnail must arrive byte for byte, under the same guid.
        const QVector<ProjectRow> worlds = libraryOf(*user);
        QCOMPARE(worlds.size(), 1);
        QCOMPARE(worlds[0].guid, original.guid);
        QVERIFY(worlds[0].scene == original.scene);
        QVERIFY(worlds[0].thumbnail == original.thumbnail);
    }

    void openSample(const QString& name)
    {
        QVERIFY(at.samples.contains(name));
        QVERIFY(user->clicks(at.createSample));
        QVERIFY(user->seesWindow("Sample Worlds"));
        // A copy, since the areas of the samples count from the corner of their dialog and
        // at.samples must stay as surveyed.
        Landmark sample = at.samples[name];
        sample.area.translate(user->windowCorner());
        QVERIFY(user->doubleClicks(sample, [&] { return !user->isInWindow("Sample Worlds"); }));

        QVERIFY(user->seesWindow("Tarnwick - " + name));
        QVERIFY(user->sees(at.playScene));
        QVERIFY(user->waitsUntil([&] { return isRich(user->looksAt(at.editorView)); }));
        QCOMPARE(libraryOf(*user).value(0).name, name);
    }

    void closeAndPlayFromTile()
    {
        QVERIFY(user->chooses(at.fileMenu, at.closeEntry));
        QVERIFY(user->sees(at.createWorld));
        // The pointer rests within the tile while clicks() waits for the play button to show.
        user->pointsAt(at.firstTile.topLeft() + QPoint(10, 10));
        QVERIFY(user->clicks(at.playTile));
        QVERIFY(user->sees(at.pause));
    }

    /// Twice, since the first change may only be the first frame.
    void watchSomethingMove()
    {
        for (int i = 0; i < 2; ++i) {
            // Taken anew in each round, so the second change is measured from after the first. In
            // a view of 800 by 500, more than 800 pixels must differ.
            const QImage before = user->looksAt(at.playerView);
            QVERIFY(user->waitsUntil([&] {
                const QImage now = user->looksAt(at.playerView);
                return isRich(now) && changeBetween(before, now) > 0.002;
            }));
        }
    }

    void leave() { QVERIFY(user->leaves()); }

private slots:
    void initTestCase() { at = Landmarks::survey(); }

    void cleanup()
    {
        // The picture and the report must come before the reset, which kills the program.
        if (QTest::currentTestFailed() && user) {
            const QString screenshot = QString(BUILD_DIR "/journey-%1%2.png")
                                           .arg(QTest::currentTestFunction(),
                                                QString(QTest::currentDataTag()).remove(' '));
            user->looksAt().save(screenshot);
            QTextStream(stderr) << "The step " << step << " failed. The screen is kept in "
                                << screenshot << '\n'
                                << user->report() << '\n';
        }
        user.reset();
    }

    void makesAWorldAndTakesItElsewhere()
    {
        const QTemporaryDir stick;
        const QString archive = stick.filePath("lawn.zip");

        STEP(startInEmptyHome());
        STEP(createWorld("Flying Lawn"));
        STEP(addCube());
        STEP(coverWithGrass());
        STEP(animateCube());
        STEP(playInEditor());
        STEP(save());
        STEP(exportTo(archive));
        STEP(leave());
        // Read after the program has ended and before the next step replaces this home.
        const ProjectRow world = libraryOf(*user).value(0);

        STEP(startInEmptyHome());
        STEP(importFrom(archive, world));
        STEP(closeAndPlayFromTile());
        STEP(watchCubeTravel(at.playerView));
        STEP(leave());
    }

    void opensAndPlaysASample_data()
    {
        QTest::addColumn<QString>("name");
        // The names must be keys of at.samples. Without spaces they also end up in the name of a
        // screenshot.
        for (const char* name : {"Matcaps", "Particles", "Skeletal Animation", "World Background"})
            QTest::newRow(name) << name;
    }

    void opensAndPlaysASample()
    {
        QFETCH(QString, name);
        STEP(startInEmptyHome());
        STEP(openSample(name));
        STEP(closeAndPlayFromTile());
        STEP(watchSomethingMove());
        STEP(leave());
    }
};

int main(int argc, char** argv)
{
    // The window that the landmarks are taken from must be laid out just like the program's.
    prepareToolkit();
    // Declared before the application, so it is destroyed after it.
    const test::TemporaryHome home;
    const QApplication application(argc, argv);
    NewUserTest tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "newuser_test.moc"
