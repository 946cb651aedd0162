#pragma once

#include <QtCore/QtGlobal>

// The process's memory at one moment: heap in use (mallinfo2: arena plus mmapped blocks)
// and resident set size, read after freed memory has been handed back where possible.
struct MemorySample
{
    qint64 heapBytes = 0;
    qint64 residentBytes = 0;
};

class MemoryProbe
{
public:
    static MemorySample sample();
};
