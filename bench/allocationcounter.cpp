#include "allocationcounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {
// The one process-wide counter: malloc has no other place to report to.
constinit std::atomic<qint64> allocations{0};

void counted()
{
    allocations.fetch_add(1, std::memory_order_relaxed);
}
}

#ifndef PLOTVANE_BENCH_NO_ALLOCATION_COUNT
// The executable's definitions come before libc's in symbol lookup, so every library's
// malloc, and operator new through it, lands here. free() stays glibc's own.
extern "C" {
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *pointer, size_t size);
void *__libc_memalign(size_t alignment, size_t size);

#define PLOTVANE_BENCH_EXPORT __attribute__((visibility("default")))

PLOTVANE_BENCH_EXPORT void *malloc(size_t size)
{
    counted();
    return __libc_malloc(size);
}

PLOTVANE_BENCH_EXPORT void *calloc(size_t count, size_t size)
{
    counted();
    return __libc_calloc(count, size);
}

PLOTVANE_BENCH_EXPORT void *realloc(void *pointer, size_t size)
{
    counted();
    return __libc_realloc(pointer, size);
}

PLOTVANE_BENCH_EXPORT void *memalign(size_t alignment, size_t size)
{
    counted();
    return __libc_memalign(alignment, size);
}

PLOTVANE_BENCH_EXPORT void *aligned_alloc(size_t alignment, size_t size)
{
    counted();
    return __libc_memalign(alignment, size);
}

PLOTVANE_BENCH_EXPORT int posix_memalign(void **result, size_t alignment, size_t size)
{
    counted();
    void *pointer = __libc_memalign(alignment, size);
    if (!pointer)
        return ENOMEM;
    *result = pointer;
    return 0;
}
}
#endif

bool AllocationCounter::available()
{
#ifdef PLOTVANE_BENCH_NO_ALLOCATION_COUNT
    return false;
#else
    return true;
#endif
}

qint64 AllocationCounter::count()
{
    return allocations.load(std::memory_order_relaxed);
}
