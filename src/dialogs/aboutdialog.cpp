/*
 * Fills the dialog from its form, styles it, and shows a page from the program's own resources
 * until OK closes it.
 */
#include "dialogs/aboutdialog.h"
#include "ui_aboutdialog.h"

#include "stylesheet.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::AboutDialog>())
{
    ui->setupUi(this);
    setStyleSheet(loadStyleSheet(":/styles/dialogs.qss"));
    ui->textBrowser->setSource(QUrl("qrc:/texts/about.html"));
    connect(ui->okButton, &QPushButton::clicked, this, &QDialog::close);
}

AboutDialog::~AboutDialog() = default;
