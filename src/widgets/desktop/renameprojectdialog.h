#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class RenameProjectDialog;
}

/// Asks for a world's new name, and passes it on as typed.
class RenameProjectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RenameProjectDialog(QWidget* parent = nullptr);
    ~RenameProjectDialog() override;

signals:
    void newTextEmit(const QString& name);

public slots:
    void newText();

private:
    std::unique_ptr<Ui::RenameProjectDialog> ui;
};
