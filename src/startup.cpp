#include "startup.h"

#include "appsettings.h"
#include "constants.h"
#include "core/paths.h"
#include "core/projectrecord.h"
#include "editorstyle.h"
#include "graphics/gpucontext.h"
#include "mainwindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFontDatabase>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QSplashScreen>
#include <QThread>
#include <QToolTip>
#include <QWindow>

#include <cstdlib>

namespace {

void useBuiltInFont()
{
    const int id = QFontDatabase::addApplicationFont(":/fonts/DroidSans.ttf");
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return;

    QFont font(families.first(), 10);
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);
}

QPalette darkPalette()
{
    const QColor dimmed(135, 135, 135);

    QPalette palette;
    palette.setColor(QPalette::Window, {48, 48, 48});
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, {64, 64, 64});
    palette.setColor(QPalette::AlternateBase, {53, 53, 53});
    palette.setColor(QPalette::ToolTipBase, Qt::white);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, {53, 53, 53});
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Highlight, {30, 144, 255});
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Inactive, QPalette::Link, dimmed);
    palette.setColor(QPalette::Inactive, QPalette::Text, dimmed);
    palette.setColor(QPalette::Disabled, QPalette::Text, dimmed);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, dimmed);
    return palette;
}

bool hasOpenGl32()
{
    // A driver may answer with an older version than the one asked for.
    QOpenGLContext context;
    context.setFormat(ovra::surfaceFormat());
    return context.create() && !context.isOpenGLES()
           && context.format().version() >= qMakePair(3, 2);
}

QPixmap splashPicture()
{
    // The picture is drawn for one and for two pixels to the point. Decoding the larger and
    // scaling it down took longer than the rest of the splash screen.
    const qreal ratio = qApp->devicePixelRatio();
    const QSize size = QSize(815, 480) * ratio;
    QPixmap picture(ratio > 1 ? ":/images/splashv3@2x.png" : ":/images/splashv3.png");
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

/// Nothing is painted while the main window is built, and a window can't be painted before the
/// window system has put it on the screen.
void showAndPaint(QSplashScreen& splash)
{
    splash.show();
    const QDeadlineTimer patience(500);
    do {
        QThread::msleep(1);
        QApplication::processEvents();
    } while (!splash.windowHandle()->isExposed() && !patience.hasExpired());
    splash.repaint();
}

} // namespace

void prepareToolkit()
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
    QApplication::setDesktopSettingsAware(false);
}

void setUpApplication()
{
    QApplication::setWindowIcon(QIcon(":/images/logo.png"));
    QApplication::setApplicationName("Tarnwick");
    appDirPath = QApplication::applicationDirPath();
    QDir().mkpath(applicationDataFolder());

    useBuiltInFont();
    QApplication::setStyle(new EditorStyle);
    QApplication::setPalette(darkPalette());

    // Outside the main window's style sheet, tool tips would be white on white.
    QPalette tips = darkPalette();
    tips.setColor(QPalette::ToolTipBase, Qt::black);
    QToolTip::setPalette(tips);
}

Status checkRequirements()
{
    for (const QString& file : {Constants::DEFAULT_SHADER, Constants::DEFAULT_ANIMATED_SHADER}) {
        if (!QFileInfo::exists(ovra::getAbsoluteAssetPath(file))) {
            return Failure{QString("The folder \"app\" is missing or incomplete. It belongs "
                                   "beside the program, in %1.")
                               .arg(appDirPath)};
        }
    }
    if (!hasOpenGl32())
        return Failure{"It needs OpenGL 3.2, which this computer's graphics driver doesn't offer."};
    return {};
}

void bringUp(MainWindow& window)
{
    // The viewport makes its renderer when it is first shown, and opening a world needs that.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    window.showPlayerWorkspaceHidden();
    window.hide();
    window.setAttribute(Qt::WA_DontShowOnScreen, false);

    window.showMaximizedOnWorlds();
}

int runUntilClosed(const MainWindow& window)
{
    // The window comes up with the help of events, and the user may close it or quit then. That
    // ends the loop only once it runs, so the program would go on without a window.
    if (!window.isVisible())
        return EXIT_SUCCESS;
    return QApplication::exec();
}

int runEditor()
{
    setUpApplication();
    if (const Status ready = checkRequirements(); !ready) {
        QMessageBox::critical(nullptr, "Tarnwick can't start", ready.failure().message);
        return EXIT_FAILURE;
    }

    QSplashScreen splash(splashPicture());
    showAndPaint(splash);

    MainWindow window;
    bringUp(window);
    splash.finish(&window);
    return runUntilClosed(window);
}
