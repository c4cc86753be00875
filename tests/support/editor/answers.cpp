/*
 * Answers modal windows from inside the event loops that they run. Expectations wait in a queue.
 * An application-wide event filter notices each window that the program shows and posts a call to
 * answer(), which compares the window with the front of the queue only. A match is taken off and
 * run; an unmatched message box or file dialog fails the test and is rejected, while other windows
 * are left alone.
 */
#include "support/editor/answers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QtTest>

namespace test {

namespace {

// Records the failure but does not leave the caller, so callers must still close the window.
void fail(const QString& why)
{
    QTest::qFail(qPrintable(why), __FILE__, __LINE__);
}

// Walks one level per call: {"Light", "Spot"} activates Light here, then looks for Spot in its
// submenu. The list must end at an entry without a submenu. Texts must match exactly.
void choose(QMenu* menu, QStringList choice)
{
    // The focus events of the menu's opening must not arrive after it has closed: they would take
    // the focus from a field that the chosen entry opens.
    QApplication::sync();

    const QString text = choice.takeFirst();
    for (QAction* action : menu->actions()) {
        if (action->text() != text)
            continue;
        if (action->menu()) {
            menu->setActiveAction(action);
            choose(action->menu(), choice);
        } else {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        return;
    }

    fail("The menu has no entry " + text);
    // The miss may be in a submenu, so every open popup is closed, or the outer menu would go on
    // blocking the test.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

Answers::Answers()
{
    // Only Qt's own dialogs are widgets that the filter can see and that have a child to type
    // into.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    qApp->installEventFilter(this);
}

Answers::~Answers()
{
    // After an earlier failure, leftover answers are only a consequence and are not reported.
    if (!allGiven() && !QTest::currentTestFailed())
        fail("An expected dialog or menu never came up");
}

void Answers::expectMessage(QMessageBox::StandardButton button)
{
    expect<QMessageBox>([this, button](QMessageBox* box) {
        messages.append(box->text());
        if (box->button(button)) {
            box->button(button)->click();
        } else {
            fail("The expected button is not offered with: " + box->text());
            box->reject();
        }
    });
}

void Answers::expectFileDialog(const QString& path)
{
    expect<QFileDialog>([path](QFileDialog* dialog) {
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        // QFileDialog declares accept() protected; through the base class it is callable and still
        // runs the override.
        static_cast<QDialog*>(dialog)->accept();
        if (dialog->isVisible()) {
            fail("The file dialog did not take " + path);
            dialog->reject();
        }
    });
}

void Answers::expectMenu(const QStringList& choice)
{
    expect<QMenu>([this, choice](QMenu* menu) {
        menuEntries.clear();
        for (const QAction* action : menu->actions())
            menuEntries.append(action->text());

        if (choice.isEmpty())
            menu->close();
        else
            choose(menu, choice);
    });
}

bool Answers::eventFilter(QObject* watched, QEvent* event)
{
    // The answer waits for the window's own event loop.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        // The window may be deleted before the timer fires; the pointer is null then.
        const QPointer<QWidget> window = static_cast<QWidget*>(watched);
        if (window->isWindow())
            QTimer::singleShot(0, this, [this, window] { answer(window); });
    }
    return false;
}

void Answers::answer(QWidget* window)
{
    if (!window || !window->isVisible())
        return;

    if (!expected.empty() && expected.front().matches(window)) {
        // Taken off the queue before it runs, because the answer may bring up another window,
        // which must find its own expectation in front.
        const Expectation next = std::move(expected.front());
        expected.pop_front();
        next.answer(window);
    } else if (auto* box = qobject_cast<QMessageBox*>(window)) {
        fail("Unexpected message: " + box->text());
        box->reject();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(window)) {
        fail("Unexpected file dialog: " + dialog->windowTitle());
        dialog->reject();
    }
}

} // namespace test
