/*
 * Looks up a label in Linux's /proc/self/status, which is opened anew for each call and so gives
 * the current value.
 */
#include "residentmemory.h"

#include <QtGlobal>

#include <fstream>
#include <string>

namespace bench {
namespace {

double megabytesInStatus(const std::string& label)
{
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        // The number after the label is in kB, so 204800 returns 200.
        if (double kilobytes = 0; word == label && status >> kilobytes)
            return kilobytes / 1024;
    }
    qFatal("The system doesn't tell how much memory the process uses");
}

} // namespace

double residentMemory()
{
    return megabytesInStatus("VmRSS:");
}

double peakResidentMemory()
{
    return megabytesInStatus("VmHWM:");
}

} // namespace bench
