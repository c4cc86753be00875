/*
 * Plays the user's part in panel tests: it finds a row by its label, finds the control inside it
 * and sends that control key and mouse events. The row that row() returns is what the functions
 * for a single row take. Where an action opens a dialog or a picker, the function sees it through
 * to the end, so a test can go straight on to the result. A missing label or list entry ends the
 * run with a fatal error, so callers need no null checks.
 */
#include "panels/rowdriver.h"

#include "support/editor/editor.h"
#include "widgets/assets/assetpickerwidget.h"
#include "widgets/panels/accordianbladewidget.h"
#include "widgets/values/colorpickerwidget.h"
#include "widgets/values/valuerow.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

namespace test {

namespace {

/// Without those that wait for their deletion.
QList<ValueRow*> liveRows(const QWidget* panel)
{
    // Deferred deletions are asked for by type, because a plain sendPostedEvents() can leave them
    // waiting, and findChildren() would then still return the old rows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    return panel->findChildren<ValueRow*>();
}

} // namespace

ValueRow* row(const QWidget* panel, const QString& label)
{
    // The first match wins if two rows share a label.
    for (ValueRow* candidate : liveRows(panel)) {
        if (candidate->getLabel() == label)
            return candidate;
    }
    qFatal("There is no row \"%s\"", qPrintable(label));
}

QStringList rowLabels(const QWidget* panel)
{
    QStringList labels;
    for (const ValueRow* each : liveRows(panel))
        labels.append(each->getLabel());
    return labels;
}

QStringList bladeTitles(const QWidget* dock)
{
    QStringList titles;
    for (const auto* blade : dock->findChildren<AccordianBladeWidget*>())
        titles.append(blade->getPanelTitle());
    return titles;
}

void typeNumber(QWidget* boxOrRow, const QString& text)
{
    auto* box = qobject_cast<QDoubleSpinBox*>(boxOrRow);
    if (!box)
        box = find<QDoubleSpinBox>(boxOrRow);
    // With the old text selected, typing replaces it: over a 2, "4" gives 4 and not 24 or 42.
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Enter);
}

double shownNumber(const QWidget* row)
{
    return find<QDoubleSpinBox>(row)->value();
}

void dragSlider(QWidget* row, double from, double to)
{
    auto* slider = find<QSlider>(row);
    const auto at = [slider](double share) {
        // The last pixel is width - 1, so a share of 1 still hits the slider: at a width of 101,
        // 0.7 is x = 70 and 1 is x = 100.
        return QPoint(qRound(share * (slider->width() - 1)), slider->height() / 2);
    };
    drag(slider, at(from), at(to));
}

void toggle(QWidget* row)
{
    auto* box = find<QCheckBox>(row);
    click(box, {6, box->height() / 2});
}

void pickColor(Answers& answers, QWidget* row, const QColor& color)
{
    // The answer has to be in place before the click that brings up the dialog.
    answers.expect<QColorDialog>([color](QColorDialog* dialog) {
        dialog->setCurrentColor(color);
        dialog->accept();
    });
    click(find<ColorPickerWidget>(row));
}

void chooseItem(QWidget* row, const QString& text)
{
    auto* box = find<QComboBox>(row);
    QTest::keyClick(box, Qt::Key_Space);
    // The text must be in the box: findText() gives -1 for one that isn't, and with it an invalid
    // index.
    box->view()->setCurrentIndex(box->model()->index(box->findText(text), 0));
    QTest::keyClick(box->view(), Qt::Key_Enter);
}

void pickAsset(QWidget* row, const QString& fileName)
{
    click(find<QPushButton>(row, "load"));
    clickEntry(find<AssetPickerWidget>(row), fileName, true);
    // A used picker waits for its deletion; flushing it here keeps a later find() in this row from
    // meeting it again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void clearTexture(QWidget* row)
{
    click(find<QPushButton>(row, "pushButton"));
}

void clickEntry(QWidget* listOwner, const QString& text, bool twice)
{
    auto* list = find<QListWidget>(listOwner);
    const QListWidgetItem* item = list->findItems(text, Qt::MatchExactly).value(0);
    if (!item)
        qFatal("There is no entry \"%s\"", qPrintable(text));
    // visualItemRect() is in viewport coordinates, so the middle of an entry that is scrolled out
    // of sight would lie outside the viewport.
    list->scrollToItem(item);
    const QPoint middle = list->visualItemRect(item).center();
    click(list->viewport(), middle);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, middle);
}

QString writeImage(const QString& path, const QColor& color)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(color);
    if (!image.save(path))
        qFatal("Could not write %s", qPrintable(path));
    return path;
}

} // namespace test
