#pragma once

#include "plotvaneglobal_p.h"

#include <QtCore/qglobal.h>

#include <span>

class QJSEngine;
class QJSValue;

namespace Plotvane {

struct NumericExtremes;

// Reads the numbers of a JavaScript array straight out of the engine's own storage: a plain
// array held densely whose elements are all ints or finite doubles, or a typed array. The
// engine's public API reads no element faster than its own conversions, which cost about 25 ns
// per element; this reads, compares, writes and searches the extremes in one pass. Whatever it
// does not take (holes, sparse storage, other values, proxies, another engine's or thread's
// values) is left to the general conversion.
//
// It reads without calling into the engine, so that nothing can allocate, collect or run a
// script meanwhile; it is valid only as long as the value and while the engine does nothing
// else. A build without Qt's private QML headers of the version it was written against reads
// nothing (isAvailable() is false).
class PLOTVANE_AUTOTEST_EXPORT EngineArrayReader
{
public:
    EngineArrayReader(QJSEngine *engine, const QJSValue &value);

    static bool isAvailable();

    // False when the value is left to the general conversion.
    bool isValid() const { return m_count >= 0; }
    qsizetype count() const { return m_count; }

    // Whether a typed array's NaN is refused as a plain array's would be (a typed array a
    // plain one was copied into holds NaN where that had a hole); false by default.
    void setRefusingNaN(bool refusing) { m_refusingNaN = refusing; }

    enum class Update : quint8 {
        Unchanged,          // every number equals what was there; nothing written
        Changed,            // written from the first number that differs; extremes found
        Refused,            // an element is no finite number; nothing written
        RefusedAfterWriting // the same, found after the first difference had been written
    };
    // Writes the numbers into values (count() of them) from the first that differs from what
    // is there (== on doubles), and finds their extremes.
    Update update(std::span<double> values, NumericExtremes *extremes) const;

private:
    enum class Kind : quint8 { None, Values, Typed };

    Kind m_kind = Kind::None;
    quint8 m_elementType = 0;    // the engine's typed-array type
    bool m_refusingNaN = false;
    qsizetype m_count = -1;
    // The engine's values in two runs (its array storage is a ring), or a typed array's bytes.
    const void *m_first = nullptr;
    qsizetype m_firstCount = 0;
    const void *m_second = nullptr;
};

} // namespace Plotvane
