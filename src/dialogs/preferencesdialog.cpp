/*
 * Wraps the settings page in a dialog and signals when it closes.
 */
#include "dialogs/preferencesdialog.h"
#include "ui_preferencesdialog.h"

#include "dialogs/worldsettings.h"
#include "stylesheet.h"

#include <QCloseEvent>

PreferencesDialog::PreferencesDialog(AppSettings* settings)
    : ui(std::make_unique<Ui::PreferencesDialog>()), settings(settings)
{
    ui->setupUi(this);
    setStyleSheet(loadStyleSheet(":/styles/dialogs.qss"));
    ui->cancelButton->hide();
    connect(ui->okButton, &QPushButton::clicked, this, &QDialog::close);
    setupPages();
}

PreferencesDialog::~PreferencesDialog() = default;

void PreferencesDialog::setupPages()
{
    worldSettings = new WorldSettings(settings);
    // The layout gives the page a parent, which then deletes it.
    ui->worldLayout->addWidget(worldSettings);
}

void PreferencesDialog::closeEvent(QCloseEvent* event)
{
    // The OK button comes through here too, as close() sends this event, so listeners hear of
    // either way.
    emit PreferencesDialogClosed();
    event->accept();
}
