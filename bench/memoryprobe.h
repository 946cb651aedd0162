#pragma once

#include <QtCore/QtGlobal>

// The process's memory at one moment: heap in use (mallinfo2: arena plus mmapped blocks)
// and resident set size, read after freed memory has been handed back where possible, and the
// peak resident set size since the last resetPeak() (or the start).
struct MemorySample
{
    qint64 heapBytes = 0;
    qint64 residentBytes = 0;
    qint64 peakResidentBytes = 0;
};

class MemoryProbe
{
public:
    static MemorySample sample();
    // Starts the peak afresh from the current resident set size; false where the kernel
    // does not let it (the peak then stays the process's own).
    static bool resetPeak();
};
