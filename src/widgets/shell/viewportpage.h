#pragma once

#include <QMainWindow>

#include <memory>

class SceneViewWidget;

namespace Ui {
class ViewportPage;
}

/// The page that the player and the editor share: the viewport between its control bar and the
/// player's bar, below the toolbar. It is a main window so that docks can surround all that.
class ViewportPage : public QMainWindow
{
    Q_OBJECT

public:
    /// The toolbar's buttons.
    struct Tools
    {
        QAction *translate, *rotate, *scale;
        QAction *globalSpace, *localSpace;
        QAction *freeCamera, *arcballCamera;
    };

    explicit ViewportPage(QWidget* parent = nullptr);
    ~ViewportPage() override;

    SceneViewWidget* getSceneView() const { return sceneView; }
    Tools getTools() const;

    /// The toolbar and the control bar's play button, which the player goes without.
    void setEditingToolsVisible(bool visible);
    void setPlayerBarVisible(bool visible);
    /// Ticks or unticks "Viewport Wireframes".
    void setLightWiresChecked(bool checked);
    /// Makes both play buttons show whether the world is playing.
    void updatePlayButtons();

signals:
    void screenshotRequested();
    void lightWiresToggled(bool show);
    void playSceneClicked();

private:
    void setupToolBar();
    void setupPlayerBar();

    std::unique_ptr<Ui::ViewportPage> ui;
    SceneViewWidget* sceneView = nullptr;
};
