#pragma once

#include <QObject>

class QDockWidget;
class QMainWindow;
class QTabWidget;

/// The five docks around the viewport: where they sit and how much room they take. It knows
/// nothing of what they show. The docks, and the widgets given to them, go when it does.
class EditorDocks : public QObject
{
public:
    /// The docks share the page with the viewport, which they leave at least half the window. The
    /// viewport itself may be hidden while the docks are first shown, but not its container.
    EditorDocks(QMainWindow* page, const QWidget* viewportContainer);
    ~EditorDocks() override;

    void setHierarchy(QWidget* widget);
    /// It gets a scroll area around it.
    void setProperties(QWidget* widget);
    void setAssetBrowser(QWidget* widget);
    void setTimeline(QWidget* widget);
    void addPresetsTab(QWidget* widget, const QString& title);

    /// The page must be on the screen when they are first shown, to have its real size.
    void setVisible(bool visible);

    QDockWidget* const sceneHierarchyDock;
    QDockWidget* const sceneNodePropertiesDock;
    QDockWidget* const assetDock;
    QDockWidget* const animationDock;
    QDockWidget* const presetsDock;

private:
    QList<QDockWidget*> allDocks() const;
    void giveFirstSizes();

    QMainWindow* const page;
    const QWidget* const viewportContainer;
    QTabWidget* const presetsTabWidget;
    QDockWidget* frontDock = assetDock;
    bool sized = false;
};
