#pragma once

#include <QtCore/QtGlobal>

// Heap allocations of the whole process, every thread, counted by the bench's own malloc
// family in front of glibc's. It backs the check that a frame whose data did not change
// allocates nothing. Sanitizer builds leave malloc to their runtime and count nothing.
class AllocationCounter
{
public:
    static bool available();
    // Allocations since the process started; only differences mean anything.
    static qint64 count();
};
