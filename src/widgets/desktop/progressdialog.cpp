/*
 * Shows a modal progress window and waits for its first paint: appear() runs a local event loop
 * until paintEvent emits painted() or the time limit passes.
 */
#include "widgets/desktop/progressdialog.h"
#include "ui_progressdialog.h"

#include <QTimer>

namespace {

/// A window manager may take its time, or not show the dialog at all.
constexpr int LONGEST_WAIT_MS = 200;

} // namespace

// These hints leave a title bar without a close button.
ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::ProgressDialog>())
{
    ui->setupUi(this);
    setModal(true);
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::appear()
{
    QEventLoop waiting;
    // Queued, so that the loop quits after the paint event is finished, not from within it.
    connect(this, &ProgressDialog::painted, &waiting, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(LONGEST_WAIT_MS, &waiting, &QEventLoop::quit);
    show();
    waiting.exec();
}

void ProgressDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    emit painted();
}

void ProgressDialog::setLabelText(const QString& text)
{
    ui->label->setText(text);
    // Paints directly; update() would wait for an event loop that a busy caller doesn't run.
    repaint();
}

void ProgressDialog::setRange(int minimum, int maximum)
{
    ui->progressBar->setRange(minimum, maximum);
}

void ProgressDialog::setValue(int value)
{
    ui->progressBar->setValue(value);
}

void ProgressDialog::reset()
{
    ui->progressBar->reset();
}
