/*
 * Runs a program from this one's own directory, timing it until its first output, which is then
 * read as its peak memory.
 */
#include "rows.h"

#include <QCoreApplication>
#include <QProcess>

namespace bench {
namespace {

struct Start
{
    double time;
    double peakMemory;
};

/// Runs one of the programs in start/.
Start start(const QString& program)
{
    QProcess process;
    const double time = millisecondsOf([&] {
        process.start(QCoreApplication::applicationDirPath() + '/' + program, QStringList());
        if (!process.waitForReadyRead())
            qFatal("%s did not come up", qPrintable(program));
    });
    process.waitForFinished();
    return {time, process.readAll().trimmed().toDouble()};
}

// The member pointer picks which of the two results is compared.
Comparison compareStarts(int rounds, double Start::*quantity)
{
    return compare(
        rounds, [=] { return start("bench_editor").*quantity; },
        [=] { return start("bench_bare_window").*quantity; }, "bare window");
}

} // namespace

Comparison measureStart()
{
    // With the uncounted first turn, each program starts eight times.
    return compareStarts(7, &Start::time);
}

Comparison measureStartMemory()
{
    return compareStarts(3, &Start::peakMemory);
}

} // namespace bench
