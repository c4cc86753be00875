#pragma once

#include <QDialog>

#include <memory>

class QListWidgetItem;
enum class AssetType;

namespace Ui {
class AssetPickerWidget;
}

/// A modeless dialog for choosing one of the open world's assets of one type. It shows itself, and
/// deletes itself when it is closed.
class AssetPickerWidget : public QDialog
{
    Q_OBJECT

public:
    explicit AssetPickerWidget(AssetType assetType, QWidget* parent = nullptr);
    ~AssetPickerWidget() override;

    AssetType getAssetType() const { return assetType; }
    /// Takes effect at the next search or refresh.
    void setAssetType(AssetType type) { assetType = type; }

signals:
    /// The asset's absolute path is the item's Qt::UserRole data. The item goes with the dialog.
    void itemDoubleClicked(QListWidgetItem* item);

private slots:
    void assetViewDblClicked(QListWidgetItem* item);
    void refreshList();
    void changeView(bool asGrid);
    void searchAssets(const QString& text);

private:
    void populateWidget(const QString& filter);

    const std::unique_ptr<Ui::AssetPickerWidget> ui;
    AssetType assetType;
};
