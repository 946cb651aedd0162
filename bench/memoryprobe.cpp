/*
 * Reads the process's memory from glibc and from Linux's /proc, in bytes; a figure whose file
 * cannot be opened stays 0.
 */
#include "memoryprobe.h"

#include <QtCore/QFile>

#include <malloc.h>
#include <unistd.h>

MemorySample MemoryProbe::sample()
{
    malloc_trim(0);
    MemorySample result;
    const struct mallinfo2 info = mallinfo2();
    result.heapBytes = qint64(info.uordblks + info.hblkhd);

    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> fields = statm.readAll().split(' ');
        // The second field of statm is the resident size in pages, so 300 pages of 4096 bytes give
        // 1228800.
        if (fields.size() > 1)
            result.residentBytes = fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE);
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // The kernel reports kB: "VmHWM: 2048 kB" becomes 2048 * 1024 = 2097152 bytes.
            if (line.startsWith("VmHWM:"))
                result.peakResidentBytes = line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
    }
    return result;
}

bool MemoryProbe::resetPeak()
{
    // Writing 5 to clear_refs resets the peak resident set size (VmHWM) of the process.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}
