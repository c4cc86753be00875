#include "dialogs/librarywait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>

#include <memory>

namespace {

/// A wait shorter than that is over before the user would read about it.
constexpr int SHOW_AFTER_MS = 300;
/// How long the window has for its events between two tries at the library.
constexpr int EVENTS_MS = 20;

struct Wait
{
    QPointer<QWidget> window;
    QElapsedTimer waited;
    std::unique_ptr<QProgressDialog> dialog;
    bool stopped = false;
};

void showDialog(Wait& wait)
{
    wait.dialog = std::make_unique<QProgressDialog>(wait.window);
    QProgressDialog& dialog = *wait.dialog;
    dialog.setWindowTitle("Waiting for Another Editor");
    dialog.setLabelText("Another editor is busy with the project library. This goes on as soon "
                        "as it is done.");
    dialog.setCancelButtonText("Stop Waiting");
    dialog.setRange(0, 0);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    QObject::connect(&dialog, &QProgressDialog::canceled, [&wait] { wait.stopped = true; });
    dialog.show();
}

} // namespace

HoldWaiting waitingForOtherEditors(QWidget* window)
{
    const auto wait = std::make_shared<Wait>();
    wait->window = window;
    const auto begins = [wait] {
        wait->waited.start();
        wait->stopped = false;
    };
    const auto keepWaiting = [wait] {
        if (!wait->dialog && wait->waited.elapsed() >= SHOW_AFTER_MS)
            showDialog(*wait);
        // Until the dialog shows, a click would start another operation within this one; after
        // that, the dialog keeps the rest of the window from the user.
        QEventLoop events;
        QTimer::singleShot(EVENTS_MS, &events, &QEventLoop::quit);
        events.exec(wait->dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        return !wait->stopped;
    };
    const auto ends = [wait] { wait->dialog.reset(); };
    return {begins, keepWaiting, ends};
}
