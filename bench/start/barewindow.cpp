// The least that any Qt program with OpenGL does to come up.

#include "start/firstpaint.h"

#include <QApplication>
#include <QOpenGLWidget>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const bench::ExitAtFirstPaint exit(QOpenGLWidget::staticMetaObject);
    QOpenGLWidget window;
    window.show();
    return QApplication::exec();
}
