// Peak resident memory around one piece of work: freed heap is handed back to the system and the
// kernel's high-water mark is reset first, so the figure is what the work itself needed.
#pragma once

#include <cstddef>

namespace TarnBench {

class MemoryProbe
{
public:
    /// Call right before the work.
    void Start();
    /// Bytes the peak resident size rose above the size at Start; 0 when the kernel cannot tell.
    size_t PeakGrowth() const;

    /// Whether the high-water mark can be reset here (Linux 4.0 and later).
    static bool Available();

private:
    size_t startResident = 0;
};

} // namespace TarnBench
