#include "enginearrayreader_p.h"

#include <QtQml/QJSEngine>
#include <QtQml/QJSValue>

#if defined(PLOTVANE_ENGINE_ARRAYS)
// Qt's own private headers: their layout is that of the one Qt version the build checked for.
#  include <private/qjsvalue_p.h>
#  include <private/qv4arraydata_p.h>
#  include <private/qv4object_p.h>
#  include <private/qv4typedarray_p.h>

#  include <QtCore/QThread>

#  include <cmath>
#  include <cstring>
#endif

namespace Plotvane {

#if defined(PLOTVANE_ENGINE_ARRAYS)

namespace {
// Ints and finite doubles only: NaN and the infinities would need the engine's own types, and
// a hole (the empty value) or anything else is told apart by the general conversion.
bool isFiniteNumber(QV4::Value value)
{
    return value.isInteger() || (value.isDouble() && std::isfinite(value.doubleValue()));
}

double numberOf(QV4::Value value)
{
    return value.isInteger() ? double(value.int_32()) : value.doubleValue();
}

// Whether every one of count values is a finite number. Checked in blocks without a branch per
// element, so that the common case (all numbers) runs at the speed of the memory.
bool allFiniteNumbers(const QV4::Value *values, qsizetype count)
{
    constexpr qsizetype block = 256;
    for (qsizetype start = 0; start < count; start += block) {
        const qsizetype end = std::min(count, start + block);
        bool numbers = true;
        for (qsizetype i = start; i < end; ++i)
            numbers &= isFiniteNumber(values[i]);
        if (!numbers)
            return false;
    }
    return true;
}

// Writes from the first value that differs; returns the index it wrote from (count for none).
template<typename Read>
qsizetype updateRun(std::span<double> out, qsizetype count, Read read)
{
    qsizetype i = 0;
    while (i < count && read(i) == out[size_t(i)])
        ++i;
    const qsizetype first = i;
    for (; i < count; ++i)
        out[size_t(i)] = read(i);
    return first;
}

// Typed-array elements may sit at any offset a view was given: read each by memcpy.
template<typename T>
bool updateTyped(const void *bytes, std::span<double> out)
{
    const auto *data = static_cast<const char *>(bytes);
    return updateRun(out, qsizetype(out.size()), [data](qsizetype i) {
               T element;
               std::memcpy(&element, data + i * qsizetype(sizeof(T)), sizeof element);
               return double(element);
           })
        < qsizetype(out.size());
}
}

EngineArrayReader::EngineArrayReader(QJSEngine *engine, const QJSValue &value)
{
    // Only a value of this engine, read in the engine's thread: nothing else runs in it now.
    if (!engine || engine->thread() != QThread::currentThread()
        || QJSValuePrivate::engine(&value) != engine->handle())
        return;

    if (const auto *array = QJSValuePrivate::asManagedType<QV4::ArrayObject>(&value)) {
        const qint64 length = array->getLength();
        const QV4::Heap::ArrayData *data = array->d()->arrayData;
        if (length == 0) {
            m_kind = Kind::Values;
            m_count = 0;
            return;
        }
        // Dense storage without holes at its end; sparse storage (an element far beyond the
        // others, or a getter) is left to the general conversion. Element attributes (a frozen
        // array) do not matter: a getter's slot holds a function, which is no number.
        if (!data || data->type != QV4::Heap::ArrayData::Simple || qint64(data->values.size) != length)
            return;
        const QV4::Value *values = data->values.data();
        const qsizetype alloc = data->values.alloc;
        const qsizetype offset = data->offset;
        const qsizetype firstCount = std::min<qsizetype>(qsizetype(length), alloc - offset);
        if (!allFiniteNumbers(values + offset, firstCount)
            || !allFiniteNumbers(values, qsizetype(length) - firstCount))
            return;
        m_kind = Kind::Values;
        m_first = values + offset;
        m_firstCount = firstCount;
        m_second = values;
        m_count = qsizetype(length);
        return;
    }

    if (const auto *typed = QJSValuePrivate::asManagedType<QV4::TypedArray>(&value)) {
        if (typed->hasDetachedArrayData() || typed->arrayType() >= QV4::NTypedArrayTypes
            || quint64(typed->byteOffset()) + typed->byteLength() > typed->arrayDataLength())
            return;
        m_kind = Kind::Typed;
        m_elementType = quint8(typed->arrayType());
        m_first = typed->constArrayData() + typed->byteOffset();
        m_count = qsizetype(typed->length());
    }
}

bool EngineArrayReader::isAvailable()
{
    return true;
}

bool EngineArrayReader::update(std::span<double> values) const
{
    Q_ASSERT(isValid() && qsizetype(values.size()) == m_count);
    switch (m_kind) {
    case Kind::None:
        return false;
    case Kind::Values: {
        const auto *first = static_cast<const QV4::Value *>(m_first);
        const auto *second = static_cast<const QV4::Value *>(m_second);
        const qsizetype firstCount = m_firstCount;
        if (firstCount == m_count) {
            return updateRun(values, m_count, [first](qsizetype i) { return numberOf(first[i]); })
                < m_count;
        }
        return updateRun(values, m_count, [=](qsizetype i) {
                   return numberOf(i < firstCount ? first[i] : second[i - firstCount]);
               })
            < m_count;
    }
    case Kind::Typed:
        break;
    }
    switch (QV4::TypedArrayType(m_elementType)) {
    case QV4::Int8Array:
        return updateTyped<qint8>(m_first, values);
    case QV4::UInt8Array:
    case QV4::UInt8ClampedArray:
        return updateTyped<quint8>(m_first, values);
    case QV4::Int16Array:
        return updateTyped<qint16>(m_first, values);
    case QV4::UInt16Array:
        return updateTyped<quint16>(m_first, values);
    case QV4::Int32Array:
        return updateTyped<qint32>(m_first, values);
    case QV4::UInt32Array:
        return updateTyped<quint32>(m_first, values);
    case QV4::Float32Array:
        return updateTyped<float>(m_first, values);
    case QV4::Float64Array:
        return updateTyped<double>(m_first, values);
    case QV4::NTypedArrayTypes:
        break;
    }
    return false;
}

#else

// Without the engine's private headers every array takes the general conversion.
EngineArrayReader::EngineArrayReader(QJSEngine *, const QJSValue &) { }

bool EngineArrayReader::isAvailable()
{
    return false;
}

bool EngineArrayReader::update(std::span<double>) const
{
    return false;
}

#endif

} // namespace Plotvane
