// Scene documents that are damaged or absurd go through the editor.

#include "editor/viewportcontext.h"
#include "io/binaryjson.h"
#include "io/scenedocument.h"
#include "robustness/ordeal.h"
#include "scenegraph/scene.h"
#include "scenegraph/scenenode.h"
#include "storage/desktop/desktopsupport.h"
#include "storage/sampleworld.h"
#include "storage/shelf.h"

using namespace ovra;
using namespace test;

namespace {

/// Replaces about one value in four, and now and then a whole object or array.
QJsonValue spoil(const QJsonValue& value, const QJsonValue& replacement, QRandomGenerator& random)
{
    // A leaf is replaced with a chance of 1 in 4, a container with 1 in 40, because replacing a
    // container takes all that is in it along.
    const bool isLeaf = !value.isObject() && !value.isArray();
    if (random.bounded(isLeaf ? 4 : 40) == 0)
        return replacement;

    // For a value that is no object this is empty, as the array below is for one that is no array,
    // so at most one of the loops does anything.
    QJsonObject object = value.toObject();
    // The reference writes back into the copy, so the value passed in stays as it was.
    for (QJsonValueRef member : object)
        member = spoil(member, replacement, random);
    QJsonArray array = value.toArray();
    for (QJsonValueRef element : array)
        element = spoil(element, replacement, random);
    return isLeaf ? value : value.isObject() ? QJsonValue(object) : array;
}

/// Replaces every number, and nothing else, with that chance in a hundred.
QJsonValue withNumbers(const QJsonValue& value, double number, int chance, QRandomGenerator& random)
{
    // Draws from 0 to 99, so a chance of 100 replaces every number and 20 about one in five.
    if (value.isDouble())
        return random.bounded(100) < chance ? number : value;

    QJsonObject object = value.toObject();
    for (QJsonValueRef member : object)
        member = withNumbers(member, number, chance, random);
    QJsonArray array = value.toArray();
    for (QJsonValueRef element : array)
        element = withNumbers(element, number, chance, random);
    return value.isObject() ? object : value.isArray() ? array : value;
}

// Parses the text once and repeats the result, which keeps even 300,000 copies cheap to build.
QJsonArray copies(int count, const QByteArray& json)
{
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    QJsonArray array;
    while (array.size() < count)
        array.append(object);
    return array;
}

// Gives a document with nothing but nodes and effects. Whatever else a scene usually has is
// absent, so the reader must do without it.
QByteArray worldOf(const QJsonArray& nodes, const QJsonArray& effects = {})
{
    const QJsonObject scene{{"rootNode", QJsonObject{{"children", nodes}}}};
    return *BinaryJson::encode({{"scene", scene}, {"postprocesses", effects}});
}

QJsonArray nested(int depth)
{
    QJsonArray nodes;
    // Builds from the inside out: each turn wraps what there is in one more light. A depth of 2
    // gives a light within a light, and 0 gives an empty list.
    for (; depth > 0; --depth)
        nodes = QJsonArray{QJsonObject{{"type", "light"}, {"children", nodes}}};
    return nodes;
}

} // namespace

// All tests share one editor and one library with two worlds. They write their documents over the
// scene of World, each starting from the same sample and not from what the test before left.
// Neighbour is never touched, so a change to it shows that work on one world reached another.
class DocumentsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Editor> editor;
    // The stored form of a sound scene, from which most of the damaged ones are made.
    QByteArray sample;
    QByteArray neighbour;
    // The projects folder as it was before the first test. Saving a spoiled scene must not add,
    // change or remove a file there.
    QMap<QString, QByteArray> files;

    /// Either it is refused and stays as it is, or it can be worked on and saved.
    void workOn(const QByteArray& document)
    {
        // Writes past the editor, which has the world closed at this point and so reads the new
        // scene when it opens it.
        OtherProgram().run("UPDATE projects SET scene = ? WHERE name = 'World'", {document});
        // The decoder decides which of the two outcomes is demanded, so the editor must refuse
        // exactly what the decoder refuses.
        if (!decodeSceneDocument(document)) {
            // Must come before opening, since the message appears while the world is being opened.
            editor->answers.expectMessage();
            editor->openWorld("World");
            QVERIFY(editor->answers.allGiven() && !editor->scene());
            QVERIFY(storedScene("World") == document);
            return;
        }

        editor->openWorld("World");
        QVERIFY(editor->scene());
        // The sample has one node of every kind among its first.
        const QList<SceneNodePtr> nodes = nodesOf(editor->scene()->rootNode);
        // In a small scene up to nine nodes are inspected, in a large one just the first, or the
        // worlds with thousands of nodes would take too long.
        for (const SceneNodePtr& node : nodes.size() < 100 ? nodes.mid(0, 9) : nodes.mid(0, 1))
            inspect(*editor, node);
        inspect(*editor, nodes.last());
        play(*editor);
        editor->saveWorld();
        editor->closeWorld();
        // What the editor saved must be readable again, however odd the scene it came from.
        VERIFY_OK(decodeSceneDocument(storedScene("World")));
    }

private slots:
    void initTestCase()
    {
        editor = startSmallEditor();
        editor->createWorld("Neighbour");
        editor->createWorld("World");
        {
            // Making the sample needs the viewport's context, which is given up again before the
            // world is closed.
            const ViewportContext context;
            sample = World::sample(worldFolder("World")).save(worldFolder("World"));
        }
        // Closed before the two records below are taken, so that anything written on closing is
        // part of them.
        editor->closeWorld();
        neighbour = storedScene("Neighbour");
        files = snapshot(AppSettings::instance()->projectsDirectory());
    }

    void cleanup()
    {
        verifyModestMemory();
        // Checked after every row, so that damage is blamed on the row that did it.
        QCOMPARE(storedScene("Neighbour"), neighbour);
        QCOMPARE(snapshot(AppSettings::instance()->projectsDirectory()), files);
    }

    void cleanupTestCase() { editor.reset(); }

    void cutShort()
    {
        // Covers an empty document, two that end within the first few bytes, half a document, and
        // one that lacks only its last byte.
        for (const int size : {0, 7, 12, sample.size() / 2, sample.size() - 1})
            workOn(sample.left(size));
    }

    void flippedBytes()
    {
        QRandomGenerator random(1);
        for (int round = 0; round < 4; ++round) {
            workOn(withFlippedBits(sample, 200, random));

            // Most flips spoil the whole document. These are the ones that get through.
            QByteArray document = sample;
            // Builds up damage that the decoder accepts: a flip is kept if the document can still
            // be decoded and dropped if not. The next flip starts from the last accepted document,
            // so up to 200 add up.
            for (int flip = 0; flip < 200; ++flip) {
                const QByteArray flipped = withFlippedBits(document, 1, random);
                if (decodeSceneDocument(flipped))
                    document = flipped;
            }
            workOn(document);
        }
    }

    void wrongTypes_data()
    {
        QTest::addColumn<QJsonValue>("replacement");
        QTest::newRow("null") << QJsonValue();
        QTest::newRow("text") << QJsonValue("mesh");
        QTest::newRow("device") << QJsonValue("/dev/zero");
        QTest::newRow("resource") << QJsonValue(":/icons");
        QTest::newRow("number") << QJsonValue(-7);
        QTest::newRow("array") << QJsonValue(QJsonArray{1, "x", QJsonArray()});
        QTest::newRow("object") << QJsonValue(QJsonObject{{"x", true}});
    }

    void wrongTypes()
    {
        QFETCH(QJsonValue, replacement);
        // Each row has a series of its own, and the same one in each run, because the seed comes
        // from the row's name.
        QRandomGenerator random(qHash(QLatin1String(QTest::currentDataTag())));
        const QJsonObject sound = *decodeSceneDocument(sample);
        // Both rounds spoil the sound scene afresh. Should the whole of it be replaced by
        // something that is no object, an empty document is tried.
        for (int round = 0; round < 2; ++round)
            workOn(*BinaryJson::encode(spoil(sound, replacement, random).toObject()));
    }

    void absurdNumbers_data()
    {
        QTest::addColumn<double>("number");
        // Among them are a number too small for a normal float, the largest 32-bit integer, and
        // one far beyond a float's range.
        for (const double number : {0.0, -7.0, 1e-40, 2147483647.0, 1e12, -1e300, qInf(), qQNaN()})
            QTest::newRow(QByteArray::number(number)) << number;
    }

    void absurdNumbers()
    {
        QFETCH(double, number);
        QRandomGenerator random(qHash(QLatin1String(QTest::currentDataTag())));
        const QJsonObject sound = *decodeSceneDocument(sample);
        // The first leaves most numbers sound, so that absurd ones meet sensible ones; the second
        // leaves none.
        for (const int chance : {20, 100})
            workOn(*BinaryJson::encode(withNumbers(sound, number, chance, random).toObject()));
    }

    void absurdWorlds_data()
    {
        QTest::addColumn<QByteArray>("document");
        // Left open on purpose: each row adds the particles' size and the closing brace.
        const QByteArray flood = R"({"type": "particle system", "particlesPerSecond": 1e12,
            "lifeLength": 1e12, "gravityComplement": 0, "speed": 0, "particleScale": )";
        QTest::newRow("many emitters at 1e12") << worldOf(copies(300, flood + "0.01}"));
        QTest::newRow("each particle fills the view") << worldOf(copies(1, flood + "100}"));
        QTest::newRow("nested deeply") << worldOf(nested(1000));
        QTest::newRow("thousands of suns")
            << worldOf(copies(2000, R"({"type": "light", "lightType": "directional"})"));
        // A single node carries all 5000 clips.
        QTest::newRow("thousands of clips") << worldOf(
            {QJsonObject{{"animations", copies(5000, R"({"properties": [{"name": "scale"}]})")}}});
        QTest::newRow("endless name") << worldOf({QJsonObject{{"name", QString(200'000, 'x')}}});
        QTest::newRow("too many effects") << worldOf({}, copies(5000, R"({"name": "bloom"})"));
    }

    void absurdWorlds()
    {
        QFETCH(QByteArray, document);
        workOn(document);
    }

    void aWorldThatCouldNotBeSavedIsNotOpened_data()
    {
        QTest::addColumn<QByteArray>("document");
        // Millions of empty clips give such a world too, but need more memory than the sanitizers
        // leave a test.
        QTest::newRow("300,000 lights") << worldOf(copies(300'000, R"({"type": "light"})"));
    }

    // Cannot go through workOn, which demands that a world whose document can be decoded is also
    // opened.
    void aWorldThatCouldNotBeSavedIsNotOpened()
    {
        QFETCH(QByteArray, document);
        // Small, and the reader finds nothing wrong with it, but its world is too large to store.
        QVERIFY(document.size() < 40 << 20);
        VERIFY_OK(decodeSceneDocument(document));
        OtherProgram().run("UPDATE projects SET scene = ? WHERE name = 'World'", {document});

        editor->answers.expectMessage();
        editor->openWorld("World");
        QVERIFY(editor->answers.allGiven() && !editor->scene());
        // The reason matters here, since a refusal for any other cause would pass the checks above
        // as well.
        QVERIFY(editor->answers.messages.last().contains("could not be saved again"));
        // The refusal must leave the stored document as it was.
        QVERIFY(storedScene("World") == document);
    }
};

TARNWICK_TEST_MAIN(DocumentsTest)
#include "documents_test.moc"
