#pragma once

#include <QDialog>

#include <memory>

class AppSettings;
class WorldSettings;

namespace Ui {
class PreferencesDialog;
}

/// Edits the user's settings. Each change is stored at once, so there is nothing to cancel.
class PreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreferencesDialog(AppSettings* settings);
    ~PreferencesDialog() override;

    /// The one page.
    WorldSettings* worldSettings = nullptr;

public slots:
    void closeDialog() { close(); }

signals:
    void PreferencesDialogClosed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setupPages();

    std::unique_ptr<Ui::PreferencesDialog> ui;
    AppSettings* settings;
};
