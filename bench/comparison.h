#pragma once

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

using Samples = std::vector<double>;

inline double median(Samples samples)
{
    std::sort(samples.begin(), samples.end());
    return (samples[(samples.size() - 1) / 2] + samples[samples.size() / 2]) / 2;
}

template <typename Work>
double millisecondsOf(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

/// A figure, and what it is held against.
struct Comparison
{
    double figure = 0;
    double reference = 0;
    QString referenceName;

    double ratio() const { return figure / reference; }
};

/// Takes one sample. Whatever it must prepare, it leaves out of the result.
using Sampler = std::function<double()>;

/// The medians of both. They take turns, so that whatever else the machine does slows them alike,
/// and their first turn only fills the caches.
inline Comparison compare(int rounds, const Sampler& figure, const Sampler& reference,
                          const QString& referenceName)
{
    figure();
    reference();

    Samples figures;
    Samples references;
    for (int round = 0; round < rounds; ++round) {
        figures.push_back(figure());
        references.push_back(reference());
    }
    return {median(figures), median(references), referenceName};
}

} // namespace bench
