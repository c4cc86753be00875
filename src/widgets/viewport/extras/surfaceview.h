#pragma once

#include <QWindow>

/// A bare OpenGL window that keeps track of the mouse. Escape quits the program.
class SurfaceView : public QWindow
{
    Q_OBJECT

public:
    explicit SurfaceView(QScreen* screen = nullptr);

    bool isRightButtonDown() const { return rightButtonDown; }
    QPoint getLastMousePos() const { return lastMousePos; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool rightButtonDown = false;
    QPoint lastMousePos;
};
