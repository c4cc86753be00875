// The window on the smallest screen that it is made for, 1366 x 768.

#include "support/editor/editor.h"
#include "widgets/panels/postprocesseswidget.h"
#include "widgets/values/elidedlabel.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QSlider>
#include <QTreeWidget>

using test::Editor;

namespace {

// Searches the parent's layout and the layouts nested in it. A parent without a layout gives
// false, as does a child that was placed by hand, so such a child may lie over others. The child
// must have a parent.
bool isLaidOut(const QWidget* child)
{
    const QWidget* parent = child->parentWidget();
    const std::function<bool(const QLayout*)> holds = [&](const QLayout* layout) {
        for (int i = 0; layout && i < layout->count(); ++i) {
            if (layout->itemAt(i)->widget() == child || holds(layout->itemAt(i)->layout()))
                return true;
        }
        return false;
    };
    return holds(parent->layout());
}

/// What in the widget is laid over something else that its layout holds, or doesn't show its
/// whole text.
QStringList faultsOf(const QWidget* widget)
{
    QStringList faults;
    // Names a child by its text if it is a label and else by its object name, with its place in
    // the parent, as in: QLabel "Size" (4, 8, 60 x 17).
    const auto name = [](const QWidget* child) {
        const auto* label = qobject_cast<const QLabel*>(child);
        const QRect r = child->geometry();
        return QString("%1 \"%2\" (%3, %4, %5 x %6)")
            .arg(child->metaObject()->className(), label ? label->text() : child->objectName())
            .arg(r.x())
            .arg(r.y())
            .arg(r.width())
            .arg(r.height());
    };
    // Only direct children, because their geometries share the parent's coordinates and can be
    // compared. The call at the end of the loop goes down to the next level.
    const QList<QWidget*> children =
        widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < children.size(); ++i) {
        const QWidget* child = children[i];
        // isHidden() asks about the child itself, so a child that merely has a hidden ancestor is
        // still examined. A hidden child is skipped with all that is in it.
        if (child->isHidden() || child->isWindow())
            continue;
        // Starting after i reports each overlapping pair once.
        for (int j = i + 1; j < children.size(); ++j) {
            if (!children[j]->isHidden() && isLaidOut(child) && isLaidOut(children[j])
                && child->geometry().intersects(children[j]->geometry()))
                faults << name(child) + " over " + name(children[j]);
        }
        // Such a label is asked whether it has shortened its text, and the measurement for plain
        // labels below is then not applied to it.
        if (const auto* elided = qobject_cast<const ElidedLabel*>(child)) {
            if (elided->isElided())
                faults << name(child) + " cut";
        } else if (const auto* label = qobject_cast<const QLabel*>(child)) {
            // Only a label with a single line of text is measured. Text 90 px wide in a label with
            // room for 80 counts as cut.
            if (!label->wordWrap() && label->pixmap(Qt::ReturnByValue).isNull()
                && label->fontMetrics().horizontalAdvance(label->text())
                       > label->contentsRect().width())
                faults << name(child) + " cut";
        }
        // 80 px is just enough, and 79 is reported.
        if (const auto* slider = qobject_cast<const QSlider*>(child);
            slider && slider->width() < 80)
            faults << QString("a slider %1 px wide").arg(slider->width());
        faults << faultsOf(child);
    }
    return faults;
}

} // namespace

class SmallScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void theViewportHasHalfTheWindowAndEveryDockItsRoom()
    {
        // Into the editor from the desktop, as the user first goes there.
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Small");
        // The sizes below mean something only on this screen, so another one fails here at once.
        QCOMPARE(editor->screen()->size(), QSize(1366, 768));
        const QSize viewport = editor.view()->size();
        QVERIFY2(viewport.width() >= editor->width() / 2
                     && viewport.height() >= editor->height() / 2,
                 qPrintable(QString("%1 x %2").arg(viewport.width()).arg(viewport.height())));

        // Its tab comes to the front so that the dock is visible and gets measured. Docks that
        // aren't visible are skipped below.
        editor.find<QDockWidget>("animationDock")->raise();
        QCoreApplication::processEvents();
        for (const QDockWidget* dock : editor->findChildren<QDockWidget*>()) {
            if (!dock->isVisible())
                continue;
            // A dock squeezed below the smallest size that its content asks for would cut or
            // overlap it.
            const QSize least = dock->widget()->minimumSizeHint();
            QVERIFY2(dock->widget()->width() >= least.width()
                         && dock->widget()->height() >= least.height(),
                     qPrintable(dock->windowTitle()));
        }
        // Room for a property and a component of it, and the rest a scroll away.
        QVERIFY(editor.find<QTreeWidget>("treeWidget")->viewport()->height() >= 44);
    }

    void everyEffectsPanelFitsBesideTheViewport()
    {
        Editor editor(Editor::OnDesktop);
        editor.createWorld("Effects");
        // As the menu bar's menu of docks shows it.
        auto* dock = editor.find<QDockWidget>("postProcessesDock");
        dock->toggleViewAction()->trigger();
        QVERIFY(dock->isVisible());
        auto* effects = editor.find<PostProcessesWidget>();
        for (const char* name : {"Bloom", "Radial Blur", "GreyScale", "Color Overlay", "SSAO"}) {
            // The effect is named by an action, as a menu would pass it on. The action lives only
            // until the end of this round.
            QAction add(name);
            effects->addPostProcess(&add);
        }
        QTest::qWait(100);

        QVERIFY2(editor.view()->width() >= editor->width() / 2,
                 qPrintable(QString::number(editor.view()->width())));
        const auto blades = effects->findChildren<PostProcessPropertyWidget*>();
        // Five effects are added but six blades expected, so whoever changes the list above has to
        // change this number with it.
        QCOMPARE(blades.size(), 6);
        // Worked out anew at each call, since QTRY_VERIFY2 repeats it until the layout has come to
        // rest. All the faults are joined into one message.
        const auto faults = [&] {
            QStringList all;
            for (const PostProcessPropertyWidget* blade : blades) {
                if (blade->width() > dock->width())
                    all << blade->getPanelTitle() + " is wider than the dock";
                all << faultsOf(blade);
            }
            return all.join("; ");
        };
        // Once the blades are laid out.
        QTRY_VERIFY2(faults().isEmpty(), qPrintable(faults()));
    }
};

TARNWICK_TEST_MAIN(SmallScreenTest)
#include "smallscreen_test.moc"
