/*
 * Checks the reader and writer of Qt's binary JSON format against Qt's own, and then against input
 * that is cut short, damaged, nested too deeply or too large. Most tests start from sample(),
 * which gathers the values that sit at the format's edges, while nestedArrays() builds by hand
 * documents that the writer would not produce. The last test goes one layer up, to the scene
 * documents that are read from such bytes.
 */
#include "io/binaryjson.h"
#include "io/scenedocument.h"
#include "support/testmain.h"

#include <QtEndian>

namespace {

QJsonObject sample()
{
    // The format keeps small whole numbers inside the 27 bits of a value and stores others as a
    // double. 67108863 is 2^26 - 1, the largest that fits; the numbers next to it, the fraction
    // and the huge one cover the other way.
    const QJsonArray numbers{0, -1, 67108863, -67108863, 67108864, -67108864, 0.1, -1e300};
    // Lengths 0 to 3 need different padding to reach four bytes. ÿ is the last Latin-1 character,
    // the next text needs UTF-16 with a surrogate pair, and 0x8000 characters are one too many for
    // the short Latin-1 form.
    const QJsonArray texts{"", "a", "ab", "abc", "ÿ", "世界🌍", QString(0x8000, 'x')};
    return {{"numbers", numbers},
            {"texts", texts},
            {"", QJsonValue()},
            {"Ünï", true},
            {"鍵", QJsonObject{{"no", false}, {"list", QJsonArray()}, {"map", QJsonObject()}}}};
}

// The format is made of little-endian 32-bit words whatever the machine: 12 becomes the bytes 0c
// 00 00 00.
QByteArray words(std::initializer_list<quint32> values)
{
    QByteArray bytes(4 * int(values.size()), 0);
    qToLittleEndian<quint32>(values.begin(), values.size(), bytes.data());
    return bytes;
}

/// Arrays inside each other, each naming the one within it that many times.
QByteArray nestedArrays(quint32 depth, quint32 mentions)
{
    // A value's low three bits are its type, 4 for an array, and from bit 5 on comes the offset of
    // its data. The offset 12 counts from the enclosing array and skips its header, so it leads to
    // the array that follows directly.
    const quint32 arrayAtStart = 4 | 12 << 5;
    const quint32 levelSize = 12 + 4 * mentions;
    QByteArray arrays;
    for (quint32 level = depth; level > 0; --level) {
        // The headers come first, outermost to innermost, and the tables of values follow in one
        // run, which works because they are all alike. With depth 1 and two mentions, the outer
        // array has 12 + 20 = 32 bytes: its header, the empty array at 12, and its table at 24.
        const quint32 size = 12 + level * levelSize;
        arrays += words({size, mentions << 1, size - 4 * mentions});
    }
    arrays += words({12, 0, 12}) + words({arrayAtStart}).repeated(depth * mentions);

    // An object with one entry, whose key is empty and whose data follows that key.
    const quint32 size = 24 + arrays.size();
    return "qbjs" + words({1, size, 1 << 1 | 1, size - 4, 4 | 1 << 4 | 20 << 5, 0}) + arrays
           + words({12});
}

} // namespace

class BinaryJsonTest : public QObject
{
    Q_OBJECT

private slots:
    void agreesWithQtInBothDirections()
    {
        // Qt marks its binary JSON functions as deprecated. Pairing our writer with Qt's reader,
        // and the reverse, exposes a mistake that our two halves share.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QCOMPARE(QJsonDocument::fromBinaryData(*BinaryJson::encode(sample())).object(), sample());
        QCOMPARE(BinaryJson::decode(QJsonDocument(sample()).toBinaryData()).value(), sample());
        QT_WARNING_POP
    }

    void refusesEveryDocumentThatIsCutShort()
    {
        const QByteArray bytes = *BinaryJson::encode(sample());
        // Tries every length among the first 500 bytes, then steps of 97 to get through the long
        // text quickly. The full length is left out, as that one is valid.
        for (int size = 0; size < bytes.size(); size += size < 500 ? 1 : 97)
            QVERIFY(!BinaryJson::decode(bytes.left(size)));
    }

    void survivesFlippedBytes()
    {
        QJsonObject object = sample();
        // The long text would otherwise take nearly all the flips, and few would reach the
        // structure.
        object["texts"] = QJsonArray{"abc", "世界"};
        const QByteArray sound = *BinaryJson::encode(object);

        // A fixed seed, so that a failure can be repeated.
        QRandomGenerator random(1);
        int refused = 0;
        for (int round = 0; round < 50'000; ++round) {
            QByteArray bytes = sound;
            // One to three flips, as the upper bound is exclusive.
            for (int flips = random.bounded(1, 4); flips > 0; --flips)
                bytes.data()[random.bounded(bytes.size())] ^= char(1 << random.bounded(8));
            // A flip within a text or number can leave a valid document. Encoding the result again
            // visits all its values, so none of them may be broken.
            if (const std::optional<QJsonObject> decoded = BinaryJson::decode(bytes))
                QVERIFY(BinaryJson::encode(*decoded));
            else
                ++refused;
        }
        // Keeps the loop from passing with a reader that accepts nearly everything.
        QVERIFY(refused > 10'000);
    }

    void refusesDocumentsThatRecurseOrExpandWithoutEnd()
    {
        QVERIFY(BinaryJson::decode(nestedArrays(100, 1)));
        // Two mentions per level double the arrays each time, so about 2 kB would expand to 2^100
        // arrays. The next document doesn't expand at all, but its 500,000 levels would exhaust
        // the stack of a recursive reader.
        QVERIFY(!BinaryJson::decode(nestedArrays(100, 2)));
        QVERIFY(!BinaryJson::decode(nestedArrays(500'000, 1)));
    }

    void countsWhatItWouldWrite_data()
    {
        QTest::addColumn<int>("texts");
        QTest::addColumn<int>("textSize");
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("fits");
        // Two texts of 32 Mi characters, in UTF-16, are just too large for the format's offsets.
        QTest::newRow("small") << 3 << 10 << 10 << true;
        // Offsets have 27 bits, which reach 2^27 = 134,217,728 bytes. Two texts of 2^25 characters
        // at two bytes each fill that exactly, with no room for anything else; 2^16 fewer
        // characters in each leave 262,144 bytes for the rest, the long text in sample() included.
        QTest::newRow("just fits") << 2 << (1 << 25) - (1 << 16) << 0 << true;
        QTest::newRow("too large") << 2 << (1 << 25) << 0 << false;
        // At four bytes each, these values take 36 MB, far below the limit for offsets, so it is
        // their number that gets refused.
        QTest::newRow("too many values") << 0 << 0 << 9'000'000 << false;
    }

    void countsWhatItWouldWrite()
    {
        QFETCH(int, texts);
        QFETCH(int, textSize);
        QFETCH(int, flags);
        QFETCH(bool, fits);
        const QString text(textSize, 'x');
        // Runs the same calls in both modes, since counting alone must reach the same verdict as
        // writing. The vectors only set how often the lambda is called, and items in an array have
        // no key.
        const auto write = [&](BinaryJson::Writer::Output output) {
            BinaryJson::Writer writer(output);
            writer.addObject(u"nested", [&] { writer.addMembers(sample()); });
            writer.addArray(u"texts", QVector<int>(texts), [&](int) { writer.addText({}, text); });
            writer.addArray(u"flags", QVector<int>(flags), [&](int) { writer.addBool({}, true); });
            return writer.finish();
        };

        const std::optional<QByteArray> written = write(BinaryJson::Writer::Output::Bytes);
        QCOMPARE(bool(written), fits);
        if (written)
            QVERIFY(BinaryJson::decode(*written));
        QCOMPARE(bool(write(BinaryJson::Writer::Output::SizeOnly)), fits);
    }

    void sceneDocumentNeedsASceneOfSaneSize()
    {
        const auto decodes = [](int nodes, int effects) {
            // The items are plain zeros, neither nodes nor effects, so it is their count that
            // decides.
            const auto empties = [](int count) {
                QJsonArray array;
                while (array.size() < count)
                    array.append(0);
                return array;
            };
            const QJsonObject scene{{"rootNode", QJsonObject{{"children", empties(nodes)}}}};
            return bool(decodeSceneDocument(
                *BinaryJson::encode({{"scene", scene}, {"postprocesses", empties(effects)}})));
        };
        QVERIFY(decodes(10, 10));
        QVERIFY(!decodes(1'000'000, 0));
        QVERIFY(!decodes(0, 10'000));
        // Valid binary JSON, but without a scene in it.
        QVERIFY(!decodeSceneDocument(*BinaryJson::encode(sample())));
    }
};

TARNWICK_TEST_MAIN(BinaryJsonTest)
#include "binaryjson_test.moc"
