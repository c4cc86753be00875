/*
 * Shows an image file as a thumbnail with its name and size, and reports the path when the user
 * picks or clears it. A picked path goes through choose(), which checks the file and then calls
 * changeMap(). Both that and the silent setTexture() end in setLabelImage(), which fills the
 * labels and remembers the path.
 */
#include "widgets/values/texturepickerwidget.h"

#include "core/assetmanager.h"
#include "core/filereading.h"
#include "core/texturefile.h"
#include "core/thumbnailcache.h"
#include "dialogs/failurereport.h"
#include "editor/viewportcontext.h"
#include "graphics/texture2d.h"
#include "widgets/values/elidedlabel.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>

namespace {

constexpr int previewSize = 108;

}

TexturePickerWidget::TexturePickerWidget(QWidget* parent)
    : AssetRow(Type::Texture, "TexturePickerWidget", parent)
{
    setLabel("Plaeceholder Text");
    setMinimumHeight(previewSize);
    auto* controls = createControl<QWidget>("controls");

    preview = new QLabel(controls);
    preview->setObjectName("texture");
    preview->setFixedSize(previewSize, previewSize);
    preview->setAlignment(Qt::AlignCenter);
    preview->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so eventFilter() watches it for mouse releases.
    preview->installEventFilter(this);

    imageName = new ElidedLabel("imagename", controls);
    auto* load = new QPushButton(tr("Load"), controls);
    load->setObjectName("load");
    auto* clear = new QPushButton(tr("Clear"), controls);
    clear->setObjectName("pushButton");
    dimensions = new ElidedLabel("dimensions", controls);

    auto* line = new QHBoxLayout(controls);
    line->setContentsMargins({});
    line->addWidget(preview);
    auto* column = new QVBoxLayout;
    line->addLayout(column);
    column->addWidget(imageName);
    column->addWidget(load);
    column->addWidget(clear);
    column->addWidget(dimensions);

    connect(load, &QPushButton::pressed, this, &TexturePickerWidget::pickTextureMap);
    connect(clear, &QPushButton::clicked, this, &TexturePickerWidget::clearTexture);
}

void TexturePickerWidget::setTexture(const QString& path)
{
    // setLabelImage() fills these two only for a path that isn't empty, so the old texts would
    // otherwise stay.
    imageName->clear();
    dimensions->clear();
    setLabelImage(preview, path, false);
}

void TexturePickerWidget::setLabelImage(QLabel* target, const QString& path, bool emitSignal)
{
    if (path.isEmpty()) {
        target->clear();
    } else {
        // Reached only with a real path: an empty one leaves the remembered path alone.
        texturePath = path;
        const auto thumbnail =
            ThumbnailCache::createThumbnail(path, target->width(), target->height());
        const QSize size = thumbnail->originalSize;
        target->setPixmap(QPixmap::fromImage(*thumbnail->thumb));
        imageName->setText(QFileInfo(path).fileName());
        dimensions->setText(QString("%1 * %2").arg(size.width()).arg(size.height()));
    }
    if (emitSignal)
        emit valueChanged(path);
}

QString TexturePickerWidget::loadTexture()
{
    return askForFile(tr("Open Texture File"), tr("Image Files (*.png *.jpg *.bmp)"));
}

void TexturePickerWidget::pickTextureMap()
{
    openPicker(AssetType::Image);
}

void TexturePickerWidget::changeTextureMap()
{
    if (const QString path = loadTexture(); !path.isEmpty())
        choose(path);
}

bool TexturePickerWidget::choose(const QString& path)
{
    // The picture is read once, for the check, the thumbnail and, where it is shared, the texture.
    // Without a viewport there is no texture to make, and only the check reads it.
    const bool viewport = viewportGLWidget;
    QImage picture;
    if (viewport) {
        // This context lasts only for the read and is gone before a failure is reported. The
        // texture below gets one of its own.
        const ViewportContext context;
        picture = ovra::Texture2D::readPicture(path);
    }
    // On failure changeMap() is never reached, so the row keeps its image and nobody is told of a
    // new one.
    if (const Status checked = viewport ? checkTextureFile(path, picture) : checkTextureFile(path);
        !checked) {
        reportFailure(this, "Could not use the file", checked.failure(),
                      QString("%1 is as it was.").arg(getLabel()));
        return false;
    }
    if (!viewport) {
        changeMap(path);
        return true;
    }
    // This has to come before changeMap(), which asks the cache for the thumbnail, and before the
    // picture is moved away below.
    ThumbnailCache::offerPicture(path, picture, ovra::imageSize(path));
    const ViewportContext context;
    // Held in a local until the function returns, so the texture is still there while those who
    // hear valueChanged() look for it.
    const ovra::Texture2DPtr texture =
        sharesTexture ? ovra::Texture2D::shareRead(path, std::move(picture)) : nullptr;
    changeMap(path);
    return true;
}

void TexturePickerWidget::clearTexture()
{
    // setTexture() keeps the remembered path when given an empty one and emits nothing, so both
    // are done here.
    texturePath.clear();
    setTexture({});
    emit valueChanged({});
}

bool TexturePickerWidget::eventFilter(QObject* watched, QEvent* event)
{
    // The release of any mouse button on the preview counts, and the label still gets the event.
    if (watched == preview && event->type() == QEvent::MouseButtonRelease)
        pickTextureMap();
    return false;
}
