// Photographs the editor with a sample world open, for the README.

#include "constants.h"
#include "core/paths.h"
#include "mainwindow.h"
#include "scenegraph/scene.h"
#include "scenegraph/scenenode.h"
#include "startup.h"
#include "widgets/desktop/projectmanager.h"

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {

/// Lets the window take its size, and the pictures arrive.
void settle()
{
    // A nested event loop keeps paint events, timers and replies going for three seconds, which a
    // plain sleep would hold up.
    QEventLoop loop;
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    loop.exec();
}

ovra::SceneNodePtr findNode(const ovra::SceneNodePtr& node, const QString& name)
{
    // The search goes depth first and stops at the first match, so of two nodes with one name the
    // earlier wins. Without a match the pointer is empty.
    if (node->getName() == name)
        return node;
    for (const ovra::SceneNodePtr& child : node->getChildren()) {
        if (ovra::SceneNodePtr found = findNode(child, name))
            return found;
    }
    return {};
}

void raiseTab(const QWidget& window, const QString& text)
{
    for (QTabBar* bar : window.findChildren<QTabBar*>()) {
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->tabText(i) == text)
                bar->setCurrentIndex(i);
        }
    }
}

void browseTo(const QWidget& window, const QString& folder)
{
    auto* tree = window.findChild<QTreeWidget*>("assetTree");
    for (QTreeWidgetItem* item : tree->findItems(folder, Qt::MatchRecursive)) {
        tree->setCurrentItem(item);
        // Setting the current item does not emit a click, so the signal is sent by hand for those
        // who listen to it.
        emit tree->itemClicked(item, 0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The sample is not to end up in anyone's library.
    const QTemporaryDir home;
    // This must come before the toolkit and the application start, as they may read these folders
    // early. The temporary folder is declared first, so it is deleted last.
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qputenv(name, QFile::encodeName(home.path()));

    prepareToolkit();
    const QApplication application(argc, argv);
    if (argc != 2) {
        qCritical("Usage: %s <docs folder>", argv[0]);
        return EXIT_FAILURE;
    }
    setUpApplication();
    MainWindow window;
    bringUp(window);
    settle();

    const QDir samples(ovra::getAbsoluteAssetPath(Constants::SAMPLES_FOLDER));
    window.findChild<ProjectManager*>()->importProjectFromFile(
        samples.filePath("Skeletal Animation.zip"));
    // An import that failed shows here as a missing scene.
    if (!window.getScene())
        return EXIT_FAILURE;

    window.sceneNodeSelected(findNode(window.getScene()->rootNode, "Cabinet"));
    raiseTab(window, "Materials");
    browseTo(window, "Models");
    settle();

    const QString path = QDir(argv[1]).filePath("screenshot.jpg");
    // With no format given, Qt takes it from the .jpg ending; 90 is the quality.
    return window.grab().save(path, nullptr, 90) ? EXIT_SUCCESS : EXIT_FAILURE;
}
