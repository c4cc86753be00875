#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class GetNameDialog;
}

/// Asks for a name. Any text is accepted.
class GetNameDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GetNameDialog(QWidget* parent = nullptr);
    ~GetNameDialog() override;

    /// Proposes the name, selected so that typing replaces it.
    void setName(const QString& name);
    QString getName() const;

private:
    std::unique_ptr<Ui::GetNameDialog> ui;
};
