/*
 * Samples heap use through glibc and resident size through /proc; if statm cannot be read,
 * residentBytes stays 0.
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
        // The second field counts resident pages, hence the page size factor.
        const QList<QByteArray> fields = statm.readAll().split(' ');
        if (fields.size() > 1)
            result.residentBytes = fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE);
    }
    return result;
}
