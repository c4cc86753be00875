/*
 * Checks that a property converts what it is given to its own type, and covers the log file and
 * the asset paths as well. Conversions run from a table whose rows hand over a property, a value
 * and the expected result. The logger is one shared object, so its test leaves it pointing at the
 * last path given.
 */
#include "animation/property.h"
#include "core/logger.h"
#include "core/paths.h"
#include "support/files.h"
#include "support/testmain.h"

using namespace ovra;

// Lets a table column hold a property. Qt wants this outside of any namespace and before the
// type's first use in a QVariant.
Q_DECLARE_METATYPE(ovra::PropertyPtr)

class PropertiesTest : public QObject
{
    Q_OBJECT

private slots:
    void convertsToItsOwnType_data()
    {
        QTest::addColumn<PropertyPtr>("property");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QVariant>("expected");

        // Each starts with a value that the conversion must replace.
        const auto flag = [](bool v) -> PropertyPtr {
            return makeProperty<BoolProperty>({}, {}, v);
        };
        // These four are shared by their rows and keep the value of the row before: the integer
        // goes from 7 to 12 and then to 0. Keep neighbouring rows different, or a conversion that
        // does nothing would pass.
        const PropertyPtr integer = makeProperty<IntProperty>({}, {}, 7);
        const PropertyPtr number = makeProperty<FloatProperty>({}, {}, 7);
        const PropertyPtr vector = makeProperty<Vec3Property>({}, {}, {7, 7, 7});
        const PropertyPtr color = makeProperty<ColorProperty>({}, {}, Qt::blue);
        const auto row = [](const char* name, const PropertyPtr& property, const QVariant& given,
                            const QVariant& expected) {
            QTest::newRow(name) << property << given << expected;
        };

        row("bool from 'false'", flag(true), "false", false);
        row("bool from '1'", flag(false), "1", true);
        row("int from text", integer, "12", 12);
        row("int from nonsense", integer, "many", 0);
        row("float from double", number, 0.25, 0.25f);
        row("float from nothing", number, {}, 0.0f);
        row("vector", vector, QVector3D(1, 2, 3), QVector3D(1, 2, 3));
        row("vector from text", vector, "up", QVector3D());
        row("colour from its name", color, "red", QColor(Qt::red));
        // A number is no colour, which gives an invalid one instead of keeping the red.
        row("colour from int", color, 5, QColor());
    }

    void convertsToItsOwnType()
    {
        QFETCH(PropertyPtr, property);
        QFETCH(QVariant, given);
        QFETCH(QVariant, expected);

        property->setValue(given);
        // The type is compared by itself because QVariant finds a double and a float of 0.25
        // equal.
        QCOMPARE(property->getValue().userType(), expected.userType());
        QCOMPARE(property->getValue(), expected);
    }

    void textureToggleFollowsThePath()
    {
        TextureProperty texture;
        texture.setValue("missing.png");
        QVERIFY(texture.toggleValue);
        // The second call has to undo what the first one did to the toggle.
        texture.setValue("");
        QVERIFY(!texture.toggleValue);
    }

    void logAppendsEachLineAtOnce()
    {
        const QString path = test::writeFile(QDir::home().filePath("test.log"), "earlier\n");
        Logger* logger = Logger::getLogger();
        logger->init(path);
        logInfo("één");
        logger->warn("two");
        logger->error("three");
        const QByteArray logged = "earlier\n[info]: één\n[warn]: two\n[error]: three\n";
        // The file is read while the logger still has it in use, so a line that waited in a buffer
        // would be missing.
        QCOMPARE(test::readFile(path), logged);

        // The folder isn't there, so the file can't be opened. Lines are then dropped, and they no
        // longer go to the log before.
        logger->init(QDir::home().filePath("no such folder/test.log"));
        logInfo("lost");
        QCOMPARE(test::readFile(path), logged);
    }

    void assetPathsAreCleanAndBesideTheProgram()
    {
        // The leading slash doesn't make the path absolute: it is put behind the program's folder,
        // and "./" and "x/../" are resolved.
        QCOMPARE(getAbsoluteAssetPath("/app/./x/../sky.obj"),
                 QCoreApplication::applicationDirPath() + "/app/sky.obj");
    }
};

TARNWICK_TEST_MAIN(PropertiesTest)
#include "properties_test.moc"
