/*
 * A dialog that owns its forward-declared form, so the destructor is defined where that form's
 * type is complete.
 */
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AboutDialog;
}

/// Says what Tarnwick is.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

private:
    std::unique_ptr<Ui::AboutDialog> ui;
};
