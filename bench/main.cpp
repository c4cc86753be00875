#include "rows.h"
#include "startup.h"
#include "support/testmain.h"

#include <QLoggingCategory>
#include <QProcess>

#include <clocale>
#include <cstdio>
#include <cstdlib>

using namespace bench;

namespace {

struct Row
{
    const char* name;
    Comparison (*measure)();
    const char* unit;
    /// The largest ratio that is good enough.
    double target;
};

constexpr Row rows[] = {
    {"start", measureStart, "ms", 3},
    {"start-memory", measureStartMemory, "MB", 2.5},
    {"frame", measureFrame, "ms", 20},
    {"frame-cubes", measureFrameWithCubes, "ms", 35},
    {"frame-particles", measureFrameWithParticles, "ms", 2},
    {"select", measureSelect, "ms", 2},
    {"pick", measurePick, "ms", 1},
    {"open", measureOpen, "ms", 10},
    {"save", measureSave, "ms", 3},
    {"growth", measureGrowth, "ms", 12},
    {"open-models", measureOpenWithModels, "ms", 2},
    {"leak", measureLeak, "MB", 1.05},
    {"huge-image", measureHugeImage, "MB", 1},
};

/// With this and a row's name, the program prints only that row, without a heading.
const QString oneRowOption = "--row";

const Row* findRow(const QString& name)
{
    const auto hasName = [&](const Row& row) { return name == row.name; };
    const Row* row = std::find_if(std::begin(rows), std::end(rows), hasName);
    return row == std::end(rows) ? nullptr : row;
}

void printHeading()
{
    std::printf("%-15s %11s %11s  %-24s %6s %7s\n", "row", "figure", "reference", "", "ratio",
                "target");
    std::fflush(stdout);
}

int measureAndPrint(const Row& row, int argc, char** argv)
{
    const test::TemporaryHome home;
    // Keeps the table free of remarks, such as that there is no headset.
    QLoggingCategory::setFilterRules("*.debug=false\n*.warning=false");
    prepareToolkit();
    const QApplication application(argc, argv);

    const Comparison result = row.measure();
    const bool met = result.ratio() <= row.target;
    // Qt has taken over the user's locale, and with it perhaps a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    std::printf("%-15s %8.1f %s %8.1f %s  %-24s %6.2f %7g  %s\n", row.name, result.figure, row.unit,
                result.reference, row.unit, qPrintable(result.referenceName), result.ratio(),
                row.target, met ? "ok" : "MISSED");
    return met ? EXIT_SUCCESS : EXIT_FAILURE;
}

/// Each row gets a process of its own, so that none inherits another's caches or free memory.
int measureEach(const QStringList& names, int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    printHeading();

    bool allMet = true;
    for (const QString& name : names) {
        const int code = QProcess::execute(application.applicationFilePath(), {oneRowOption, name});
        if (code < 0)
            std::fprintf(stderr, "%s could not be measured\n", qPrintable(name));
        allMet &= code == EXIT_SUCCESS;
    }
    return allMet ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList chosen(argv + 1, argv + argc);
    if (chosen.size() == 2 && chosen[0] == oneRowOption && findRow(chosen[1]))
        return measureAndPrint(*findRow(chosen[1]), argc, argv);

    QStringList all;
    for (const Row& row : rows)
        all.append(row.name);
    if (!std::all_of(chosen.begin(), chosen.end(), findRow)) {
        std::fprintf(stderr, "The rows are: %s\n", qPrintable(all.join(' ')));
        return EXIT_FAILURE;
    }
    return measureEach(chosen.isEmpty() ? all : chosen, argc, argv);
}
