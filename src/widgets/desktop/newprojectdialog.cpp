/*
 * Gathers the name and location of a new world in info. The create button leads to
 * confirmProjectCreation, which checks the name, asks about a folder that is already there, and
 * only then stores the name and accepts. A refusal at either step returns with the dialog still
 * open, for another try.
 */
#include "widgets/desktop/newprojectdialog.h"
#include "ui_newprojectdialog.h"

#include "appsettings.h"
#include "core/worldstore.h"
#include "dialogs/failurereport.h"

#include <QFileDialog>
#include <QMessageBox>

NewProjectDialog::NewProjectDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::NewProjectDialog>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setLocation(AppSettings::instance()->projectsDirectory());
    connect(ui->createProject, &QPushButton::clicked, this,
            &NewProjectDialog::confirmProjectCreation);
    connect(ui->cancel, &QPushButton::clicked, this, &QDialog::reject);
}

NewProjectDialog::~NewProjectDialog() = default;

bool NewProjectDialog::confirmKeepingFolder(QWidget* parent)
{
    return QMessageBox::question(parent, "Project Path not Empty",
                                 "Project already Exists! Overwrite?")
           == QMessageBox::Yes;
}

void NewProjectDialog::setLocation(const QString& folder)
{
    info.location = folder;
    ui->projectPath->setText(folder);
}

void NewProjectDialog::setProjectPath()
{
    // Cancelling gives an empty string, which keeps the previous location.
    const QString folder = QFileDialog::getExistingDirectory(this, "Select project dir");
    if (!folder.isEmpty())
        setLocation(folder);
}

void NewProjectDialog::createNewProject()
{
    info.name = ui->projectName->text();
}

void NewProjectDialog::confirmProjectCreation()
{
    const QString name = ui->projectName->text();
    if (const Status valid = checkWorldName(name); !valid) {
        reportFailure(this, "Invalid Name", valid.failure());
        return;
    }

    // The name is checked first because it becomes part of a path: "/worlds" and "Forest" give
    // "/worlds/Forest", composed just as ProjectManager::newProject does.
    info.keepsFolder = QDir(info.location + '/' + name).exists();
    if (info.keepsFolder && !confirmKeepingFolder(this))
        return;

    createNewProject();
    accept();
}
