#include "widgets/desktop/progressdialog.h"
#include "ui_progressdialog.h"

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui(std::make_unique<Ui::ProgressDialog>())
{
    ui->setupUi(this);
    setModal(true);
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::setLabelText(const QString& text)
{
    ui->label->setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
