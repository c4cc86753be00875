#pragma once

namespace bench {

// How much of this process is in main memory, in megabytes.
double residentMemory();
double peakResidentMemory();

} // namespace bench
