#include "widgets/desktop/renameprojectdialog.h"
#include "ui_renameprojectdialog.h"

RenameProjectDialog::RenameProjectDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::RenameProjectDialog>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    connect(ui->ok, &QPushButton::clicked, this, &RenameProjectDialog::newText);
    connect(ui->cancel, &QPushButton::clicked, this, &QDialog::reject);
}

RenameProjectDialog::~RenameProjectDialog() = default;

void RenameProjectDialog::newText()
{
    // Out of the way first, as the receiver may have a failure to report.
    hide();
    emit newTextEmit(ui->lineEdit->text());
    accept();
}
