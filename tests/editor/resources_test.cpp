/*
 * Looks for resource names in the sources, forms, styles and assets, and reports those that lead
 * to nothing shipped. shippedEntries() lists what there is, and missingNames() cuts the names out
 * of a text with a regular expression and matches each against that list. The first test gives the
 * search a text with known gaps, so that a search that finds nothing can't pass for a complete
 * set. The second runs it over the source tree.
 */
#include "core/paths.h"
#include "support/files.h"
#include "support/testmain.h"

#include <QDirIterator>

namespace {

// Without patterns everything is listed. With them, folders that don't match are left out of the
// list but still searched.
QStringList entriesBelow(const QString& folder, const QStringList& patterns = {})
{
    QStringList paths;
    QDirIterator it(folder, patterns, QDir::AllEntries | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(it.next());
    return paths;
}

/// Every built-in file and folder as ":/...", and every one of the app folder as "app/...".
QStringList shippedEntries()
{
    const QDir programFolder(ovra::getAbsoluteAssetPath(""));
    QStringList entries = entriesBelow(":/");
    for (const QString& path : entriesBelow(programFolder.filePath("app")))
        entries.append(programFolder.relativeFilePath(path));
    return entries;
}

/// The names in a text that match nothing shipped. A "%1" in a name stands for anything. So does
/// what the code joins on: before a shader or an icon without a folder, and after a last "_".
QStringList missingNames(QString text)
{
    // Built at the first call and kept, as the list serves every file that is searched.
    static const QStringList shipped = shippedEntries();
    // Removes only lines that are nothing but a comment. A comment behind code stays in the text.
    static const QRegularExpression comment(R"((?m)^\s*//.*$)");
    // A name starts after a quote, "url(" or a tag of a form. The slash after the colon may be
    // absent, so ":assets/b.vert" is reported as ":/assets/b.vert". A bare file name counts only
    // with a known ending and a closing quote.
    static const QRegularExpression name(
        R"((?:"|url\(|<pixmap>|<normalo\w+>))"
        R"((?:(?:qrc)?:/?(?<builtIn>[a-z_]+/[^"()<\n]*))"
        R"(|/?(?<app>app/[^"()<\n]+))"
        R"re(|(?<bare>[\w-]+\.(?:vert|frag|vs|fs|glsl|svg|qss))"))re");

    QStringList missing;
    for (auto it = name.globalMatch(text.remove(comment)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString path = match.captured("app");
        if (match.capturedLength("builtIn"))
            path = ":/" + match.captured("builtIn");
        if (match.capturedLength("bare"))
            path = "%1" + match.captured("bare");
        if (path.endsWith('_'))
            path += "%1";

        // cleanPath() drops a last slash, which no entry has. Escaping turns "%1" into "\%1",
        // hence the backslash in the next pattern.
        QString pattern = QRegularExpression::escape(QDir::cleanPath(path));
        pattern.replace(QRegularExpression(R"(\\%\d)"), ".*");
        // indexOf() takes only a match of the whole entry, so "%1nowhere.frag" may begin with
        // anything but must end there.
        if (shipped.indexOf(QRegularExpression(pattern)) < 0)
            missing.append(path);
    }
    return missing;
}

} // namespace

class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    // Names that are shipped, such as ":/icons/close.svg", and the one in the comment must be
    // absent from the result, which keeps the order of the text.
    void theSearchFindsWhatIsMissing()
    {
        const QString text = R"text(
            QIcon(":/icons/tranlate arrow.svg"), QIcon(":/icons/a.svg"), ":assets/b.vert"
            image: url(:/icons/close.svg); image: url(:/icons/c.png);
            <normaloff>:/icons/d.svg</normaloff> <pixmap>:/images/e.jpg</pixmap>
            "/app/shader_defs/", "app/f.obj", ":/icons/g_%1.svg", ":/icons/h_%1.svg", "nowhere.frag"
            // ":/icons/comment.svg"
        )text";
        QCOMPARE(
            missingNames(text),
            QStringList({":/icons/a.svg", ":/assets/b.vert", ":/icons/c.png", ":/icons/d.svg",
                         ":/images/e.jpg", "app/f.obj", ":/icons/h_%1.svg", "%1nowhere.frag"}));
    }

    void everyNamedFileIsShipped()
    {
        const QStringList kinds = {"*.cpp",  "*.h",        "*.ui",   "*.qss",  "*.html", "*.shader",
                                   "*.json", "*.material", "*.vert", "*.frag", "*.glsl"};
        QStringList faults;
        for (const char* folder : {"/src", "/resources", "/app"}) {
            const QStringList files = entriesBelow(QString(SOURCE_DIR) + folder, kinds);
            // A folder without files would name nothing missing and pass unnoticed.
            QVERIFY(!files.isEmpty());
            for (const QString& file : files) {
                for (const QString& name : missingNames(test::readFile(file)))
                    faults.append(file + " names " + name);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable('\n' + faults.join('\n')));
    }
};

TARNWICK_TEST_MAIN(ResourcesTest)
#include "resources_test.moc"
