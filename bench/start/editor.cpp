// The editor's own main function, up to the painted desktop.

#include "start/firstpaint.h"
#include "startup.h"
#include "widgets/desktop/projectmanager.h"

#include <QApplication>

int main(int argc, char** argv)
{
    prepareToolkit();
    const QApplication application(argc, argv);
    const bench::ExitAtFirstPaint exit(ProjectManager::staticMetaObject);
    return runEditor();
}
