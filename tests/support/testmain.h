#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace test {

/// While it lives, the process has an empty home folder, with Documents and the application data
/// inside it. Tests never touch the user's own library, settings or worlds.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    QString path() const { return folder.path(); }

private:
    QTemporaryDir folder;
    QByteArray previousHome;
};

} // namespace test

/// The main function of a test program.
#define TARNWICK_TEST_MAIN(TestClass)                                                              \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        const test::TemporaryHome home;                                                            \
        QApplication application(argc, argv);                                                      \
        QApplication::setApplicationName("Tarnwick");                                              \
        TestClass tests;                                                                           \
        return QTest::qExec(&tests, argc, argv);                                                   \
    }
