#pragma once

#include <QWidget>

class MainWindow;
class QListWidget;

/// A tab of the Presets dock: a grid of named icons. The pictures are read when the tab is first
/// shown, which keeps them out of the program's start.
class PresetList : public QWidget
{
    Q_OBJECT

public:
    /// Until it is set, choosing an entry does nothing.
    void setMainWindow(MainWindow* window) { mainWindow = window; }
    /// Leaves no entry highlighted, as if none had been chosen yet.
    void clearChoice();

protected:
    PresetList(const QString& objectName, const QString& listName, int iconSize, QWidget* parent);

    /// The item's Qt::UserRole data is its index.
    void addEntry(const QString& text, const QString& iconPath);
    void showEvent(QShowEvent* event) override;

    QListWidget* const list;
    MainWindow* mainWindow = nullptr;

private:
    void loadIcons();

    /// Of all entries; those before iconsLoaded have been read.
    QStringList iconPaths;
    int iconsLoaded = 0;
};
