#pragma once

// The user's mouse. Positions are in the widget that is given.

#include <QPoint>

class QMimeData;
class QWidget;

namespace test {

/// How long to wait for the window system on a busy machine.
constexpr int PATIENCE_MS = 60'000;

/// A left click in its middle.
void click(QWidget* widget);
void click(QWidget* widget, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton);
/// A right click, with the request for a context menu that comes with it.
void openContextMenu(QWidget* widget, const QPoint& pos);

/// Unlike QTest::mouseMove, it tells the widget at once, and which buttons are held.
void moveMouse(QWidget* widget, const QPoint& pos, Qt::MouseButtons buttons = {});
/// Presses, moves there in a few steps, and releases.
void drag(QWidget* widget, const QPoint& from, const QPoint& to,
          Qt::MouseButton button = Qt::LeftButton);

/// Drags data from outside onto the widget, and drops it there.
void drop(QWidget* widget, const QPoint& pos, const QMimeData& data);
void dropText(QWidget* widget, const QPoint& pos, const QString& text);

/// Drag and drop with the X server's own pointer, for widgets that start a QDrag.
void dragAndDrop(QWidget* source, const QPoint& from, QWidget* target, const QPoint& to);

} // namespace test
