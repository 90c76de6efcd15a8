/*
 * Reads the process's own figures from /proc; one Start sets the baseline that later PeakGrowth
 * calls measure against.
 */
#include "MemoryProbe.h"

#include <malloc.h>

#include <cstring>
#include <fstream>
#include <string>

namespace TarnBench {

namespace {

/// A "kB" field of /proc/self/status, in bytes.
size_t StatusField(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::stoul(line.substr(length + 1)) * 1024;
    return 0;
}

bool ResetHighWaterMark()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return static_cast<bool>(clear);
}

} // namespace

void MemoryProbe::Start()
{
    // Trim before the reset: the new peak begins at the current resident size, so free heap still
    // held would hide growth.
    malloc_trim(0);
    ResetHighWaterMark();
    startResident = StatusField("VmRSS");
}

size_t MemoryProbe::PeakGrowth() const
{
    const size_t peak = StatusField("VmHWM");
    // The sizes are unsigned, so a missing peak, read as 0, must not reach the subtraction.
    return peak > startResident ? peak - startResident : 0;
}

bool MemoryProbe::Available()
{
    return ResetHighWaterMark() && StatusField("VmHWM") > 0;
}

} // namespace TarnBench
