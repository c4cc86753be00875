// The library file is damaged or locked when the editor starts.

#include "storage/desktop/desktopsupport.h"
#include "storage/shelf.h"
#include "support/files.h"

using namespace test;

namespace {

using Damage = std::function<QByteArray(QByteArray)>;

constexpr int pageSize = 4096;

void verifyNothingIsCreated(Editor& editor)
{
    QVERIFY(editor.find<QWidget>("libraryFailure")->isVisible());
    editor.answers.expectMessage();
    editor.createWorld("New");
    QVERIFY(!editor.scene() && !QFile::exists(worldFolder("New")));
}

} // namespace

Q_DECLARE_METATYPE(Damage)

class LibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        forgetAllWorlds();
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Old");
        editor.saveWorld();
    }

    void aDamagedOneIsNeverReplaced_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("no database") << Damage([](QByteArray) { return noise(9000); });
        QTest::newRow("cut short") << Damage([](QByteArray file) { return file.left(pageSize); });
        QTest::newRow("cut in its header") << Damage([](QByteArray file) { return file.left(40); });
        QTest::newRow("tables overwritten") << Damage(
            [](QByteArray file) { return file.left(pageSize) + noise(file.size() - pageSize); });
    }

    void aDamagedOneIsNeverReplaced()
    {
        QFETCH(Damage, damage);
        const QByteArray damaged = damage(readFile(libraryPath()));
        writeFile(libraryPath(), damaged);
        {
            Editor editor(Editor::OnDesktop);
            verifyNothingIsCreated(editor);

            // A world that is only in memory stands for one that was open when it happened.
            editor->newScene();
            editor.answers.expectMessage();
            editor.saveWorld();
        }
        QVERIFY(readFile(libraryPath()) == damaged);
        QVERIFY(QFile::exists(worldFolder("Old")));
    }

    void aLockedOneWorksOnceItIsFree()
    {
        OtherProgram owner;
        owner.run("BEGIN EXCLUSIVE");
        Editor editor(Editor::OnDesktop);
        verifyNothingIsCreated(editor);

        owner.run("ROLLBACK");
        editor.openWorld("Old");
        QVERIFY(editor.scene());
        editor.saveWorld();
    }
};

TARNWICK_TEST_MAIN(LibraryTest)
#include "library_test.moc"
