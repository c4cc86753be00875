/*
 * Shows a frameless reminder whose check box writes a flag to the settings the moment it is
 * pressed. The dialog does not read that flag itself, so it appears whatever the flag says.
 */
#include "dialogs/donatedialog.h"
#include "ui_donatedialog.h"

#include "appsettings.h"
#include "stylesheet.h"

DonateDialog::DonateDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::DonateDialog>()), settings(AppSettings::instance())
{
    ui->setupUi(this);
    setStyleSheet(loadStyleSheet(":/styles/dialogs.qss"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::FramelessWindowHint);
    connect(ui->checkBox, &QCheckBox::pressed, this, &DonateDialog::saveAndClose);
    connect(ui->close, &QPushButton::pressed, this, &QDialog::close);
}

DonateDialog::~DonateDialog() = default;

void DonateDialog::saveAndClose()
{
    settings->settings->setValue("ddialog_seen", true);
}
