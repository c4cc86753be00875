#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class RenameLayerDialog;
}

/// Asks for a node's new name.
class RenameLayerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RenameLayerDialog(QWidget* parent = nullptr);
    ~RenameLayerDialog() override;

    /// It is selected, so that typing replaces it.
    void setName(const QString& name);
    QString getName() const;

private:
    std::unique_ptr<Ui::RenameLayerDialog> ui;
};
