#pragma once

#include "widgets/values/valuerow.h"

class QListWidgetItem;
enum class AssetType;

/// A row that holds the path of one of the world's files. The user chooses it in the asset picker,
/// or drags it here from the asset browser.
class AssetRow : public BaseWidget
{
    Q_OBJECT

public slots:
    /// Shows and reports the file of an entry of the asset picker.
    void pickFile(const QListWidgetItem* item);

protected:
    AssetRow(Type type, const QString& objectName, QWidget* parent);

    /// The picker goes away with the row, so that it never offers a choice that leads nowhere.
    void openPicker(AssetType assetType);
    /// A file dialog that starts in the program's folder. Empty when cancelled.
    QString askForFile(const QString& title, const QString& nameFilter);

    /// Shows and reports the file that the user has picked or dropped, or tells them why it
    /// can't be taken and gives false.
    virtual bool choose(const QString& path) = 0;
    virtual bool acceptsDropOf(const QString& /*path*/) const { return true; }

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
