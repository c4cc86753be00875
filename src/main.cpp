#include "startup.h"

#include <QApplication>

// On a computer with two GPUs, the drivers look for these and run the program on the faster one.
extern "C" {
Q_DECL_EXPORT quint32 NvOptimusEnablement = 1;
Q_DECL_EXPORT quint32 AmdPowerXpressRequestHighPerformance = 1;
}

int main(int argc, char** argv)
{
    prepareToolkit();
    const QApplication application(argc, argv);
    return runEditor();
}
