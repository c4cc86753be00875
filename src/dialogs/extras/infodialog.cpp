/*
 * Lists the recent files from the settings and offers links that are handed to the desktop to
 * open. Whether to show the page at start is stored on each change of the check box, and once more
 * when OK closes the page.
 */
#include "dialogs/extras/infodialog.h"
#include "ui_infodialog.h"

#include "appsettings.h"
#include "webaddresses.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

InfoDialog::InfoDialog(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::InfoDialog>())
{
    ui->setupUi(this);

    const QStringList paths =
        AppSettings::instance()->settings->value("recent_files").toStringList();
    for (const QString& path : paths) {
        // The base name ends at the first dot, so /home/me/Island.v2.db is listed as "Island -
        // /home/me/Island.v2.db".
        auto* item = new QListWidgetItem(QFileInfo(path).baseName() + " - " + path);
        item->setData(Qt::UserRole, path);
        ui->recentProjects->addItem(item);
    }

    connect(ui->websiteButton, &QPushButton::clicked, this, &InfoDialog::visitWebsite);
    connect(ui->tutorialsButton, &QPushButton::clicked, this, &InfoDialog::visitTutorials);
    connect(ui->recentProjects, &QListWidget::itemDoubleClicked, this, &InfoDialog::openProject);
    connect(ui->showOnStart, &QCheckBox::stateChanged, this, &InfoDialog::onShowDialogCheckbox);
    connect(ui->okButton, &QPushButton::clicked, this, &InfoDialog::onClose);
}

InfoDialog::~InfoDialog() = default;

void InfoDialog::onClose()
{
    // Stores the box as it stands, so the setting is written even if the user never touched it.
    onShowDialogCheckbox(ui->showOnStart->checkState());
    close();
}

void InfoDialog::onShowDialogCheckbox(int state)
{
    AppSettings::instance()->settings->setValue("show_info_dialog_on_start", state == Qt::Checked);
}

void InfoDialog::visitWebsite()
{
    QDesktopServices::openUrl(QUrl(WebAddresses::WEBSITE));
}

void InfoDialog::visitTutorials()
{
    QDesktopServices::openUrl(QUrl(WebAddresses::TUTORIALS));
}
