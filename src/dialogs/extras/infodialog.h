#pragma once

#include <QDialog>

#include <memory>

class QListWidgetItem;

namespace Ui {
class InfoDialog;
}

/// A welcome page with links and the recent projects.
class InfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit InfoDialog(QWidget* parent = nullptr);
    ~InfoDialog() override;

public slots:
    void onClose();
    void onShowDialogCheckbox(int state);
    void visitWebsite();
    void visitTutorials();

    // Worlds are opened on the worlds desktop, not here.
    void openProject(QListWidgetItem*) { close(); }
    void openSample(QListWidgetItem*) {}
    void openRecentProject() {}

private:
    std::unique_ptr<Ui::InfoDialog> ui;
};
