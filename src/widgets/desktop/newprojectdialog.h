#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class NewProjectDialog;
}

/// Asks for the name of a new world. It accepts only a name that a world may have, and changes
/// nothing on the disk.
class NewProjectDialog : public QDialog
{
    Q_OBJECT

public:
    struct ProjectInfo
    {
        /// Null unless the user confirmed.
        QString name;
        /// The folder in which the world's own is to be made.
        QString location;
        /// Whether the user chose to keep the folder of that name that is there already.
        bool keepsFolder = false;
    };

    explicit NewProjectDialog(QWidget* parent = nullptr);
    ~NewProjectDialog() override;

    ProjectInfo getProjectInfo() const { return info; }

    /// Asks whether a world may be made in a folder of that name that is there already.
    static bool confirmKeepingFolder(QWidget* parent);

public slots:
    /// Lets the user choose another location. No button leads here.
    void setProjectPath();
    void createNewProject();
    void confirmProjectCreation();

private:
    void setLocation(const QString& folder);

    std::unique_ptr<Ui::NewProjectDialog> ui;
    ProjectInfo info;
};
