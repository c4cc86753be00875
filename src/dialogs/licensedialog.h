#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class LicenseDialog;
}

/// Shows the GNU General Public License.
class LicenseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LicenseDialog(QWidget* parent = nullptr);
    ~LicenseDialog() override;

private:
    std::unique_ptr<Ui::LicenseDialog> ui;
};
