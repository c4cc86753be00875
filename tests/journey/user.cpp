#include "journey/user.h"

#include "support/editor/input.h"

#include <QCursor>
#include <QScreen>

namespace {

/// One step may be a whole start-up or import, under the sanitizers.
constexpr int STEP_PATIENCE_MS = 2 * test::PATIENCE_MS;
constexpr int GLANCE_INTERVAL_MS = 50;

QString xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    if (!process.waitForFinished(STEP_PATIENCE_MS))
        qWarning() << "xdotool failed:" << process.errorString();
    return QString(process.readAllStandardOutput()).trimmed();
}

/// Alike but for the shades that the pointer, the focus and the smoothing of text bring.
bool resembles(const QImage& seen, const QImage& look)
{
    if (seen.size() != look.size())
        return false;
    int different = 0;
    for (int y = 0; y < look.height(); ++y) {
        for (int x = 0; x < look.width(); ++x)
            different += std::abs(qGray(seen.pixel(x, y)) - qGray(look.pixel(x, y))) > 64;
    }
    return different * 100 <= look.width() * look.height();
}

/// The box around the pixels that differ, which is empty for two pictures alike.
QRect differenceBetween(const QImage& a, const QImage& b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] != rowB[x])
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

/// What a blinking text caret changes: an upright bar, a line of text high.
bool isCaret(const QRect& change)
{
    constexpr int widest = 3;
    constexpr int lowest = 8;
    constexpr int highest = 48;
    return !change.isEmpty() && change.width() <= widest && change.height() >= lowest
           && change.height() <= highest;
}

} // namespace

User::User(const QString& program)
{
    xdotool({"mousemove", "0", "0"});
    process.setWorkingDirectory(home());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, QStringList());
}

User::~User()
{
    process.kill();
    process.waitForFinished();
}

// Looking

bool User::waitsUntil(const std::function<bool()>& condition) const
{
    const QDeadlineTimer patience(STEP_PATIENCE_MS);
    while (!condition()) {
        if (patience.hasExpired() || process.state() == QProcess::NotRunning)
            return false;
        QTest::qWait(GLANCE_INTERVAL_MS);
    }
    return true;
}

bool User::isInWindow(const QString& title) const
{
    return xdotool({"getwindowfocus", "getwindowname"}).startsWith(title);
}

bool User::seesWindow(const QString& title) const
{
    return waitsUntil([&] { return isInWindow(title); });
}

bool User::sees(const Landmark& landmark) const
{
    return waitsUntil([&] { return resembles(looksAt(landmark.area), landmark.look); });
}

bool User::seesCaret() const
{
    // Until the program has taken the keyboard for its own, a dialog draws no caret; what is typed
    // before then still reaches its field, but the dialog doesn't take it as typed. A file dialog,
    // for one, then keeps each folder along the typed path as chosen, and Return opens the first.
    QImage before = looksAt().convertToFormat(QImage::Format_RGB32);
    return waitsUntil([&] {
        const QImage now = looksAt().convertToFormat(QImage::Format_RGB32);
        const QRect change = differenceBetween(before, now);
        if (isCaret(change))
            return true;
        if (!change.isEmpty())
            before = now;
        return false;
    });
}

QPoint User::windowCorner()
{
    // xdotool's figure for a window's position counts the frame twice, but it can point there.
    xdotool({"getwindowfocus", "mousemove", "--window", "%1", "0", "0"});
    pointer = QCursor::pos();
    return pointer;
}

QImage User::looksAt(const QRect& area) const
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage();
}

// Acting

bool User::clicks(const Landmark& landmark)
{
    if (!sees(landmark))
        return false;
    clicksAt(landmark.area.center());
    return true;
}

bool User::doubleClicks(const Landmark& landmark, const std::function<bool()>& worked)
{
    if (!sees(landmark))
        return false;
    pointsAt(landmark.area.center());

    // On a busy machine the two clicks may arrive as single ones. A person would try again.
    QDeadlineTimer nextTry(0);
    return waitsUntil([&] {
        if (nextTry.hasExpired()) {
            xdotool({"click", "--repeat", "2", "--delay", "30", "1"});
            nextTry.setRemainingTime(STEP_PATIENCE_MS / 4);
        }
        return worked();
    });
}

bool User::chooses(const Landmark& menu, const Landmark& entry)
{
    if (!clicks(menu) || !sees(entry))
        return false;
    pointsAt(entry.area.center());

    // Until the menu has gone, it takes every click, wherever that is.
    const auto underPointer = [] { return xdotool({"getmouselocation"}).section("window:", 1); };
    const QString popUp = underPointer();
    xdotool({"click", "1"});
    return waitsUntil([&] { return underPointer() != popUp; });
}

void User::clicksAt(const QPoint& point)
{
    pointsAt(point);
    xdotool({"click", "1"});
    // Before a tool tip covers anything.
    pointsAt({0, 0});
}

void User::pointsAt(const QPoint& point)
{
    // An absolute move would overtake a click that a busy window manager still holds back.
    const QPoint move = point - std::exchange(pointer, point);
    xdotool({"mousemove_relative", "--", QString::number(move.x()), QString::number(move.y())});
}

void User::drags(const QPoint& from, const QPoint& to)
{
    pointsAt(from);
    xdotool({"mousedown", "1"});
    pointsAt((from + to) / 2);
    pointsAt(to);
    xdotool({"mouseup", "1"});
}

void User::presses(const QString& keys) const
{
    xdotool({"key", keys});
}

bool User::answers(const QString& title, const QString& text) const
{
    if (!seesWindow(title) || !seesCaret())
        return false;
    xdotool({"type", text});
    presses("Return");
    return true;
}

// The end

bool User::leaves()
{
    if (!seesWindow("Tarnwick "))
        return false;
    presses("alt+F4");
    if (!seesWindow("Donate"))
        return false;
    presses("Escape");
    return process.waitForFinished(STEP_PATIENCE_MS) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

QString User::report()
{
    QString state = "is still running";
    if (process.state() == QProcess::NotRunning) {
        state = process.exitStatus() == QProcess::CrashExit
                    ? "has crashed"
                    : QString("has ended with code %1").arg(process.exitCode());
    }
    return QString("The program %1. It printed:\n%2").arg(state, process.readAll());
}
