/*
 * Shows the stored settings in a form and writes changes of the width, the colour and the folder
 * back at once. The widgets' signals report the user's changes and also values that are set by
 * code, so the slots run while the page is loading too.
 */
#include "dialogs/worldsettings.h"
#include "ui_worldsettings.h"

#include "appsettings.h"
#include "editorstate.h"
#include "widgets/viewport/sceneviewwidget.h"

#include <QFileDialog>

WorldSettings::WorldSettings(AppSettings* settings)
    : ui(std::make_unique<Ui::WorldSettings>()), settings(settings)
{
    ui->setupUi(this);
    connect(ui->outlineWidth, qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &WorldSettings::outlineWidthChanged);
    connect(ui->outlineColor, &ColorPickerWidget::onColorChanged, this,
            &WorldSettings::outlineColorChanged);
    connect(ui->showFPS, &QCheckBox::toggled, this, &WorldSettings::showFpsChanged);
    connect(ui->browseProject, &QToolButton::pressed, this, &WorldSettings::changeDefaultDirectory);
    connect(ui->projectDefault, &QLineEdit::textChanged, this,
            &WorldSettings::projectDirectoryChanged);

    // The signals must be connected by now: setting the text runs projectDirectoryChanged, and
    // that is what first fills defaultProjectDirectory.
    loadProjectDirectory();
    loadSettings();
}

WorldSettings::~WorldSettings() = default;

void WorldSettings::loadProjectDirectory()
{
    ui->projectDefault->setText(settings->projectsDirectory());
}

void WorldSettings::loadSettings()
{
    const QSettings& stored = *settings->settings;
    outlineWidth = stored.value("outline_width", 6).toInt();
    outlineColor = QColor(stored.value("outline_color", "#3498db").toString());
    showFps = stored.value("show_fps", false).toBool();

    // A widget whose value changes here runs its slot, which assigns the field again and, for the
    // width and the colour, stores it.
    ui->outlineWidth->setValue(outlineWidth);
    ui->outlineColor->setColor(outlineColor);
    ui->showFPS->setChecked(showFps);
}

void WorldSettings::outlineWidthChanged(double width)
{
    // The fraction is dropped, so 6.7 is kept and stored as 6.
    outlineWidth = static_cast<int>(width);
    settings->settings->setValue("outline_width", outlineWidth);
}

void WorldSettings::outlineColorChanged(const QColor& color)
{
    outlineColor = color;
    // The name has the form #rrggbb, so an alpha value is not stored.
    settings->settings->setValue("outline_color", color.name());
}

void WorldSettings::showFpsChanged(bool show)
{
    showFps = show;
    // Without a scene view, only the field changes.
    if (EditorState::sceneViewWidget)
        EditorState::sceneViewWidget->setShowFps(show);
}

void WorldSettings::changeDefaultDirectory()
{
    defaultProjectDirectory =
        QFileDialog::getExistingDirectory(nullptr, "Select project dir", defaultProjectDirectory);
    if (!defaultProjectDirectory.isEmpty())
        ui->projectDefault->setText(defaultProjectDirectory);
}

// Runs for each change of the field's text, whether it was loaded, browsed for or typed letter by
// letter.
void WorldSettings::projectDirectoryChanged(const QString& path)
{
    defaultProjectDirectory = path;
    settings->settings->setValue("default_directory", path);
}
