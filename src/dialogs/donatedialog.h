#pragma once

#include <QDialog>

#include <memory>

class AppSettings;

namespace Ui {
class DonateDialog;
}

/// The reminder that is shown when the editor closes, until the user ticks it off.
class DonateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DonateDialog(QWidget* parent = nullptr);
    ~DonateDialog() override;

public slots:
    /// Records that the reminder is no longer wanted. The dialog stays open.
    void saveAndClose();

private:
    std::unique_ptr<Ui::DonateDialog> ui;
    AppSettings* settings;
};
