#include "widgets/shell/viewportpage.h"
#include "ui_viewportpage.h"

#include "editorstate.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QActionGroup>

namespace {

void setFace(QPushButton* button, const QString& toolTip, const QString& icon)
{
    button->setToolTip(toolTip);
    button->setIcon(QIcon(icon));
}

void togglePause()
{
    if (EditorState::isPlaying)
        EditorState::pauseScene();
    else
        EditorState::playScene();
}

} // namespace

ViewportPage::ViewportPage(QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::ViewportPage>())
{
    setWindowFlags(Qt::Widget);
    ui->setupUi(this);

    // A window of its own, so that what repaints around it is put on the screen as it was drawn.
    // Otherwise the toolkit composes the whole window through OpenGL for every repaint anywhere
    // in it, even a caret's blink, which costs as much as a frame of the viewport. Its ancestors
    // get windows too; their other children, which lie beside them, needn't, and making them all
    // would add a tenth to the time of coming up.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    ui->sceneContainer->setAttribute(Qt::WA_NativeWindow);
    sceneView = new SceneViewWidget(ui->sceneContainer);
    sceneView->setFocusPolicy(Qt::ClickFocus);
    ui->sceneContainer->layout()->addWidget(sceneView);

    setLightWiresChecked(sceneView->getShowLightWires());
    connect(ui->wireCheckBox, &QCheckBox::toggled, this, &ViewportPage::lightWiresToggled);
    connect(ui->screenshotButton, &QPushButton::pressed, this, &ViewportPage::screenshotRequested);
    connect(ui->playSceneButton, &QPushButton::clicked, this, &ViewportPage::playSceneClicked);

    setupToolBar();
    setupPlayerBar();
    updatePlayButtons();
}

ViewportPage::~ViewportPage() = default;

void ViewportPage::setupToolBar()
{
    const auto makeExclusive = [this](std::initializer_list<QAction*> actions) {
        auto* group = new QActionGroup(this);
        for (QAction* action : actions)
            group->addAction(action);
    };
    makeExclusive({ui->actionTranslate, ui->actionRotate, ui->actionScale});
    makeExclusive({ui->actionGlobalSpace, ui->actionLocalSpace});
    makeExclusive({ui->actionFreeCamera, ui->actionArcballCam});

    auto* filler = new QWidget;
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ui->toolbar->addWidget(filler);
}

void ViewportPage::setupPlayerBar()
{
    const auto onPress = [this](QPushButton* button, void (*act)()) {
        connect(button, &QPushButton::pressed, this, [this, act] {
            act();
            updatePlayButtons();
        });
    };
    onPress(ui->restartButton, EditorState::restartScene);
    onPress(ui->playButton, togglePause);
    onPress(ui->stopButton, EditorState::stopScene);
}

ViewportPage::Tools ViewportPage::getTools() const
{
    return {ui->actionTranslate,  ui->actionRotate,     ui->actionScale,     ui->actionGlobalSpace,
            ui->actionLocalSpace, ui->actionFreeCamera, ui->actionArcballCam};
}

void ViewportPage::setEditingToolsVisible(bool visible)
{
    ui->toolbar->setVisible(visible);
    ui->playSceneButton->setVisible(visible);
}

void ViewportPage::setPlayerBarVisible(bool visible)
{
    ui->playerControls->setVisible(visible);
}

void ViewportPage::setLightWiresChecked(bool checked)
{
    ui->wireCheckBox->setChecked(checked);
}

void ViewportPage::updatePlayButtons()
{
    if (EditorState::isPlaying) {
        setFace(ui->playSceneButton, "Stop playing", ":/icons/g_stop.svg");
        setFace(ui->playButton, "Pause the scene", ":/icons/g_pause.svg");
    } else {
        setFace(ui->playSceneButton, "Play scene", ":/icons/g_play.svg");
        setFace(ui->playButton, "Play the scene", ":/icons/g_play.svg");
    }
}
