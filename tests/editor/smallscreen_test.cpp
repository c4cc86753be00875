// The window on the smallest screen that it is made for, 1366 x 768.

#include "support/editor/editor.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QDockWidget>
#include <QScreen>
#include <QTreeWidget>

using test::Editor;

class SmallScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void theViewportHasHalfTheWindowAndEveryDockItsRoom()
    {
        // Into the editor from the desktop, as the user first goes there.
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Small");
        QCOMPARE(editor->screen()->size(), QSize(1366, 768));
        const QSize viewport = editor.view()->size();
        QVERIFY2(viewport.width() >= editor->width() / 2
                     && viewport.height() >= editor->height() / 2,
                 qPrintable(QString("%1 x %2").arg(viewport.width()).arg(viewport.height())));

        editor.find<QDockWidget>("animationDock")->raise();
        QCoreApplication::processEvents();
        for (const QDockWidget* dock : editor->findChildren<QDockWidget*>()) {
            if (!dock->isVisible())
                continue;
            const QSize least = dock->widget()->minimumSizeHint();
            QVERIFY2(dock->widget()->width() >= least.width()
                         && dock->widget()->height() >= least.height(),
                     qPrintable(dock->windowTitle()));
        }
        // Room for a property and a component of it, and the rest a scroll away.
        QVERIFY(editor.find<QTreeWidget>("treeWidget")->viewport()->height() >= 44);
    }
};

TARNWICK_TEST_MAIN(SmallScreenTest)
#include "smallscreen_test.moc"
