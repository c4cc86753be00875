/*
 * A modal-style prompt around one line of text, which stays readable through getName after the
 * dialog has closed.
 */
#include "widgets/timeline/getnamedialog.h"
#include "ui_getnamedialog.h"

GetNameDialog::GetNameDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::GetNameDialog>())
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

GetNameDialog::~GetNameDialog() = default;

void GetNameDialog::setName(const QString& name)
{
    ui->lineEdit->setText(name);
    // Has to follow setText, which drops any selection.
    ui->lineEdit->selectAll();
}

QString GetNameDialog::getName() const
{
    return ui->lineEdit->text();
}
