/*
 * Points HOME at a new temporary folder and unsets the XDG variables that could lead data,
 * settings or caches elsewhere; the destructor puts the old HOME back.
 */
#include "support/testmain.h"

namespace test {

TemporaryHome::TemporaryHome() : previousHome(qgetenv("HOME"))
{
    if (!folder.isValid())
        qFatal("No temporary home folder could be made");

    QDir(path()).mkpath("Documents");
    qputenv("HOME", QFile::encodeName(path()));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path()));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qunsetenv(name);
}

TemporaryHome::~TemporaryHome()
{
    qputenv("HOME", previousHome);
}

} // namespace test
