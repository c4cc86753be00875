/*
 * Shows a model file's name beside a button that opens the asset picker. A picked or dropped file
 * arrives in choose(), which stores and reports it, while setFilepath() only stores and shows it,
 * so that callers can fill the row without causing an edit.
 */
#include "widgets/values/filepickerwidget.h"

#include "constants.h"
#include "core/assetmanager.h"
#include "widgets/values/elidedlabel.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>

FilePickerWidget::FilePickerWidget(QWidget* parent)
    : AssetRow(Type::File, "FilePickerWidget", parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* controls = createControl<QWidget>("widget");

    fileName = new ElidedLabel("filename", controls);
    fileName->setText("TextLabel");
    auto* load = new QPushButton("...", controls);
    load->setObjectName("load");
    load->setFixedWidth(32);
    load->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    auto* line = new QHBoxLayout(controls);
    line->setContentsMargins({});
    line->addWidget(fileName);
    line->addWidget(load);

    connect(load, &QPushButton::pressed, this, &FilePickerWidget::filePicker);
}

void FilePickerWidget::setFilepath(const QString& path)
{
    filePath = path;
    fileName->setText(QFileInfo(path).fileName());
}

QString FilePickerWidget::loadFile()
{
    return askForFile(tr("Open File"), filter);
}

void FilePickerWidget::filePicker()
{
    openPicker(AssetType::Model);
}

bool FilePickerWidget::choose(const QString& path)
{
    setFilepath(path);
    // ElidedLabel shows its own text as a tool tip only while none is set, so this makes the full
    // path appear instead of the bare name.
    fileName->setToolTip(path);
    emit onPathChanged(path);
    return true;
}

bool FilePickerWidget::acceptsDropOf(const QString& path) const
{
    // suffix() is the part after the last dot, without the dot: "a.b.obj" gives "obj".
    return Constants::MODEL_EXTENSIONS.contains(QFileInfo(path).suffix());
}
