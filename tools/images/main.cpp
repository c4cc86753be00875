// Draws the raster icons and the pictures of the user interface into the resource folder.

#include "icons.h"
#include "pictures.h"

#include <QDir>
#include <QGuiApplication>

// Paints all the pictures first and then writes them one by one. The first error ends the run with
// a failure code and leaves the files written before it in place.
int main(int argc, char* argv[])
{
    // Has to exist before any picture is painted, as Qt needs it for text. It takes argc by
    // reference and removes the options it knows, so the count is checked only afterwards.
    const QGuiApplication application(argc, argv);
    if (argc < 2) {
        qCritical("Usage: generate_images <resource folder>");
        return EXIT_FAILURE;
    }

    // The splash at scale 2 has 1630 by 960 pixels, under the @2x name that Qt looks for on dense
    // screens.
    const std::pair<QString, QImage> files[] = {
        {"icons/bulb.png", bulbMarker()},
        {"icons/light.png", sunMarker()},
        {"icons/check-checked.png", checkBox(true)},
        {"icons/check-unchecked.png", checkBox(false)},
        {"icons/down_arrow_check.png", comboArrow(0xd6dbdf)},
        {"icons/down_arrow_check_disabled.png", comboArrow(0x777d83)},
        {"icons/thandleh.png", toolBarHandle(Qt::Horizontal)},
        {"icons/thandlev.png", toolBarHandle(Qt::Vertical)},
        {"images/logo.png", logo()},
        {"images/splashv3.png", splash(1)},
        {"images/splashv3@2x.png", splash(2)},
        {"images/splashv3_d.png", donationReminder()},
        {"images/sidepanelimage.jpg", sidePanel()},
        {"images/sidepanelimage_info.jpg", sidePanelBackdrop()},
        {"images/preview.png", worldPlaceholder()},
        {"images/empty_canvas.png", emptyDesktop()},
    };

    const QDir folder(QGuiApplication::arguments().at(1));
    for (const auto& [name, image] : files) {
        // For a PNG file, a high quality would only mean weak compression.
        const int quality = name.endsWith(".jpg") ? 98 : -1;
        const QString path = folder.filePath(name);
        // mkpath() also succeeds if the folder exists, and without a given format save() goes by
        // the suffix.
        if (!folder.mkpath(QFileInfo(name).path()) || !image.save(path, nullptr, quality)) {
            qCritical("Could not write %s", qUtf8Printable(path));
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
