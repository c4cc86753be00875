/*
 * Edits a name in a form's field, which is the only place that holds it. getName therefore gives
 * the current text, untrimmed and perhaps empty, whether the dialog was accepted or rejected.
 */
#include "dialogs/renamelayerdialog.h"
#include "ui_renamelayerdialog.h"

RenameLayerDialog::RenameLayerDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::RenameLayerDialog>())
{
    ui->setupUi(this);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

RenameLayerDialog::~RenameLayerDialog() = default;

void RenameLayerDialog::setName(const QString& name)
{
    ui->nameEdit->setText(name);
    ui->nameEdit->selectAll();
}

QString RenameLayerDialog::getName() const
{
    return ui->nameEdit->text();
}
