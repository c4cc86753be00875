#include "widgets/shell/editordocks.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>

namespace {

constexpr int PANEL_WIDTH = 396;

/// On a laptop's screen, two panels of full width would leave the viewport less than half of it.
int hierarchyWidth(const QScreen* screen)
{
    constexpr int ROOMY_SCREEN_WIDTH = 1680;
    constexpr int NARROW_WIDTH = 230;
    return screen->availableSize().width() >= ROOMY_SCREEN_WIDTH ? PANEL_WIDTH : NARROW_WIDTH;
}

QDockWidget* addDock(QMainWindow* page, Qt::DockWidgetArea area, const QString& title,
                     const QString& objectName)
{
    auto* content = new QWidget;
    (new QGridLayout(content))->setContentsMargins(0, 0, 0, 0);

    auto* dock = new QDockWidget(title, page);
    dock->setObjectName(objectName);
    dock->setWidget(content);
    page->addDockWidget(area, dock);
    return dock;
}

void fill(QDockWidget* dock, QWidget* widget)
{
    dock->widget()->layout()->addWidget(widget);
}

} // namespace

EditorDocks::EditorDocks(QMainWindow* page, const QWidget* viewportContainer)
    : QObject(page),
      sceneHierarchyDock(addDock(page, Qt::LeftDockWidgetArea, "Hierarchy", "sceneHierarchyDock")),
      sceneNodePropertiesDock(
          addDock(page, Qt::RightDockWidgetArea, "Properties", "sceneNodePropertiesDock")),
      assetDock(addDock(page, Qt::BottomDockWidgetArea, "Asset Browser", "assetDock")),
      animationDock(addDock(page, Qt::BottomDockWidgetArea, "Timeline", "animationDock")),
      presetsDock(addDock(page, Qt::BottomDockWidgetArea, "Presets", "presetsDock")), page(page),
      viewportContainer(viewportContainer), presetsTabWidget(new QTabWidget)
{
    presetsTabWidget->setMinimumWidth(PANEL_WIDTH);
    fill(presetsDock, presetsTabWidget);
    presetsDock->widget()->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);

    page->tabifyDockWidget(animationDock, assetDock);
}

EditorDocks::~EditorDocks()
{
    qDeleteAll(allDocks());
}

void EditorDocks::setHierarchy(QWidget* widget)
{
    widget->setObjectName("sceneHierarchyWidget");
    widget->setMinimumWidth(hierarchyWidth(page->screen()));
    fill(sceneHierarchyDock, widget);
}

void EditorDocks::setProperties(QWidget* widget)
{
    widget->setObjectName("sceneNodePropertiesWidget");
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* scrollArea = new QScrollArea;
    scrollArea->setMinimumWidth(PANEL_WIDTH);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollArea->setWidget(widget);
    fill(sceneNodePropertiesDock, scrollArea);
}

void EditorDocks::setAssetBrowser(QWidget* widget)
{
    widget->setAcceptDrops(true);
    fill(assetDock, widget);
}

void EditorDocks::setTimeline(QWidget* widget)
{
    fill(animationDock, widget);
}

void EditorDocks::addPresetsTab(QWidget* widget, const QString& title)
{
    presetsTabWidget->addTab(widget, title);
}

void EditorDocks::setVisible(bool visible)
{
    // Hiding and showing the two docks that share tabs would change which one is in front.
    if (assetDock->isVisible() && animationDock->isVisible())
        frontDock = assetDock->visibleRegion().isEmpty() ? animationDock : assetDock;

    for (QDockWidget* dock : allDocks())
        dock->setVisible(visible);
    if (!visible)
        return;

    // The docks' minimum sizes must be up to date, or the first sizes would be held to stale ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    page->layout()->activate();
    frontDock->raise();
    if (!std::exchange(sized, true))
        giveFirstSizes();
}

QList<QDockWidget*> EditorDocks::allDocks() const
{
    return {sceneHierarchyDock, sceneNodePropertiesDock, presetsDock, assetDock, animationDock};
}

void EditorDocks::giveFirstSizes()
{
    // Left to their size hints, the docks would take most of the window from the viewport.
    const QSize screenSize = page->screen()->availableSize();
    page->resizeDocks({sceneHierarchyDock, sceneNodePropertiesDock},
                      {hierarchyWidth(page->screen()), PANEL_WIDTH}, Qt::Horizontal);
    page->resizeDocks({assetDock, presetsDock}, {screenSize.width() - PANEL_WIDTH, PANEL_WIDTH},
                      Qt::Horizontal);
    // A quarter of the screen, but no more than leaves the viewport half of the window's height.
    // On a small screen the timeline then shows fewer rows at once, and scrolls.
    const int bottomAndViewport = presetsDock->height() + viewportContainer->height();
    const int bottomHeight =
        std::min(screenSize.height() / 4, bottomAndViewport - page->window()->height() / 2);
    page->resizeDocks({presetsDock}, {bottomHeight}, Qt::Vertical);
}
