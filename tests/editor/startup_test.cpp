// The program itself, installed and then moved, as a user would get it.

#include "support/editor/input.h"
#include "support/testmain.h"

#include <QProcess>

namespace {

QByteArray outputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(test::PATIENCE_MS);
    return process.readAllStandardOutput();
}

/// Waits for a window of the editor with that title, and presses keys in it as a user does. Says
/// why it can't.
bool pressKeys(QProcess& editor, const QString& title, const QString& keys)
{
    // A search fails when a window, such as the splash, goes away under it. So it is repeated.
    QString window;
    const auto found = [&] {
        if (window.isEmpty() && editor.state() != QProcess::NotRunning)
            window = outputOf("xdotool", {"search", "--onlyvisible", "--name", title}).trimmed();
        return !window.isEmpty() || editor.state() == QProcess::NotRunning;
    };
    if (!QTest::qWaitFor(found, test::PATIENCE_MS) || window.isEmpty()) {
        const QString state =
            editor.state() != QProcess::NotRunning
                ? "it still runs"
                : QString("it ended with %1 (%2)").arg(editor.exitCode()).arg(editor.errorString());
        qWarning().noquote() << "No window" << title << "came, and" << state
                             << "after writing:\n" + editor.readAllStandardError();
        return false;
    }
    // The window manager names a window active a moment before the keyboard's focus reaches it,
    // and keys pressed meanwhile go to the window that had it, which a dialog may block.
    const auto focused = [&] {
        return outputOf("xdotool", {"getwindowfocus"}).trimmed() == window;
    };
    return QProcess::execute("xdotool", {"windowactivate", "--sync", window}) == 0
           && QTest::qWaitFor(focused, test::PATIENCE_MS)
           && QProcess::execute("xdotool", {"key", keys}) == 0;
}

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

    QString installed(const QString& path) const { return folder.filePath("moved here/" + path); }

private slots:
    void initTestCase()
    {
        outputOf(CMAKE_PROGRAM, {"--install", BUILD_DIR, "--prefix", folder.filePath("first")});
        QVERIFY(QDir(folder.path()).rename("first", "moved here"));
    }

    void asksForTheFasterGpu()
    {
        const QByteArray exported = outputOf(NM_PROGRAM, {"--dynamic", installed("tarnwick")});
        QVERIFY(exported.contains(" D NvOptimusEnablement"));
        QVERIFY(exported.contains(" D AmdPowerXpressRequestHighPerformance"));
    }

    void comesUpQuietlyAndEndsCleanly()
    {
        const QString data = QDir::home().filePath(".local/share/Tarnwick");
        QVERIFY(!QFileInfo::exists(data));

        QProcess editor;
        editor.start(installed("tarnwick"), QStringList());
        QVERIFY(pressKeys(editor, "Tarnwick 0.4a", "alt+F4"));
        QVERIFY(pressKeys(editor, "Donate", "Escape"));
        QVERIFY(editor.waitForFinished(test::PATIENCE_MS));

        // There is no headset here, and Qt may complain of a window that is closed as it appears.
        QStringList warnings = QString(editor.readAllStandardError()).split('\n');
        warnings = warnings.filter(QRegularExpression("^(?!.*(libOVR|BadWindow)).+"));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 0);
        QVERIFY(QFileInfo::exists(data + "/twksettings.ini"));
    }

    void saysWhyItCannotStart_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("appFolder");
        QTest::newRow("no OpenGL") << "QT_XCB_GL_INTEGRATION=none"
                                   << "app";
        QTest::newRow("old OpenGL") << "MESA_GL_VERSION_OVERRIDE=2.1"
                                    << "app";
        QTest::newRow("no app folder") << "UNUSED="
                                       << "elsewhere";
    }

    void saysWhyItCannotStart()
    {
        QFETCH(QString, variable);
        QFETCH(QString, appFolder);
        QDir().rename(installed("app"), installed(appFolder));
        const auto restore =
            qScopeGuard([&] { QDir().rename(installed(appFolder), installed("app")); });

        QProcess editor;
        editor.start("env", {variable, installed("tarnwick")});
        QVERIFY(pressKeys(editor, "Tarnwick can't start", "Return"));
        QVERIFY(editor.waitForFinished(test::PATIENCE_MS));
        QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
        QCOMPARE(editor.exitCode(), 1);
    }
};

TARNWICK_TEST_MAIN(StartupTest)
#include "startup_test.moc"
