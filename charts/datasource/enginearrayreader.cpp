#include "enginearrayreader_p.h"

#include "numericextremes_p.h"

#include <QtQml/QJSEngine>
#include <QtQml/QJSValue>

#if defined(PLOTVANE_ENGINE_ARRAYS)
// Qt's own private headers: their layout is that of the one Qt version the build checked for.
#  include <private/qjsvalue_p.h>
#  include <private/qv4arraydata_p.h>
#  include <private/qv4object_p.h>
#  include <private/qv4typedarray_p.h>

#  include <QtCore/QThread>

#  include <algorithm>
#  include <cmath>
#  include <cstring>
#endif

namespace Plotvane {

#if defined(PLOTVANE_ENGINE_ARRAYS)

namespace {
using Update = EngineArrayReader::Update;

// Ints and finite doubles only: NaN and the infinities would need the engine's own types, and
// a hole (the empty value) or anything else is told apart by the general conversion.
bool readNumber(QV4::Value element, double *value)
{
    if (element.isInteger()) {
        *value = double(element.int_32());
        return true;
    }
    if (!element.isDouble())
        return false;
    *value = element.doubleValue();
    return std::isfinite(*value);
}

// One pass: up to the first difference the numbers are only compared (a refusal there leaves
// everything as it was), from there on written; the extremes are found on the way, kept in
// locals so that the loop need not store them through a pointer the output might alias.
template<typename Read>
Update updateNumbers(std::span<double> out, NumericExtremes *extremes, Read read)
{
    const qsizetype count = qsizetype(out.size());
    if (count == 0)
        return Update::Unchanged;
    double value = 0.0;
    qsizetype i = 0;
    for (; i < count; ++i) {
        if (!read(i, &value))
            return Update::Refused;
        if (!(value == out[size_t(i)]))
            break;
    }
    if (i == count)
        return Update::Unchanged;
    NumericExtremes found;
    for (qsizetype k = 0; k < i; ++k)
        found.add(k, out[size_t(k)]);
    if (i == 0) {
        out[0] = value;
        found.add(0, value);
        ++i;
    }
    double minimum = found.minimum;
    double maximum = found.maximum;
    qsizetype minimumIndex = found.minimumIndex;
    qsizetype maximumIndex = found.maximumIndex;
    for (; i < count; ++i) {
        if (!read(i, &value))
            return Update::RefusedAfterWriting;
        out[size_t(i)] = value;
        if (value < minimum) {
            minimum = value;
            minimumIndex = i;
        }
        if (maximum < value) {
            maximum = value;
            maximumIndex = i;
        }
    }
    *extremes = {minimumIndex, maximumIndex, minimum, maximum};
    return Update::Changed;
}

// Typed-array elements may sit at any offset a view was given: each is read by memcpy.
template<typename T>
Update updateTyped(const void *bytes, std::span<double> out, NumericExtremes *extremes, bool refusingNaN)
{
    const auto *data = static_cast<const char *>(bytes);
    return updateNumbers(out, extremes, [data, refusingNaN](qsizetype i, double *value) {
        T element;
        std::memcpy(&element, data + i * qsizetype(sizeof(T)), sizeof element);
        *value = double(element);
        return !(refusingNaN && std::isnan(*value));
    });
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
        const qsizetype offset = data->offset;
        m_kind = Kind::Values;
        m_first = values + offset;
        m_firstCount = std::min<qsizetype>(qsizetype(length), qsizetype(data->values.alloc) - offset);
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

EngineArrayReader::Update EngineArrayReader::update(std::span<double> values, NumericExtremes *extremes) const
{
    Q_ASSERT(isValid() && qsizetype(values.size()) == m_count);
    switch (m_kind) {
    case Kind::None:
        return Update::Refused;
    case Kind::Values: {
        const auto *first = static_cast<const QV4::Value *>(m_first);
        const auto *second = static_cast<const QV4::Value *>(m_second);
        const qsizetype firstCount = m_firstCount;
        if (firstCount == m_count)
            return updateNumbers(values, extremes, [first](qsizetype i, double *value) { return readNumber(first[i], value); });
        return updateNumbers(values, extremes, [=](qsizetype i, double *value) {
            return readNumber(i < firstCount ? first[i] : second[i - firstCount], value);
        });
    }
    case Kind::Typed:
        break;
    }
    switch (QV4::TypedArrayType(m_elementType)) {
    case QV4::Int8Array:
        return updateTyped<qint8>(m_first, values, extremes, m_refusingNaN);
    case QV4::UInt8Array:
    case QV4::UInt8ClampedArray:
        return updateTyped<quint8>(m_first, values, extremes, m_refusingNaN);
    case QV4::Int16Array:
        return updateTyped<qint16>(m_first, values, extremes, m_refusingNaN);
    case QV4::UInt16Array:
        return updateTyped<quint16>(m_first, values, extremes, m_refusingNaN);
    case QV4::Int32Array:
        return updateTyped<qint32>(m_first, values, extremes, m_refusingNaN);
    case QV4::UInt32Array:
        return updateTyped<quint32>(m_first, values, extremes, m_refusingNaN);
    case QV4::Float32Array:
        return updateTyped<float>(m_first, values, extremes, m_refusingNaN);
    case QV4::Float64Array:
        return updateTyped<double>(m_first, values, extremes, m_refusingNaN);
    case QV4::NTypedArrayTypes:
        break;
    }
    return Update::Refused;
}

#else

// Without the engine's private headers every array takes the general conversion.
EngineArrayReader::EngineArrayReader(QJSEngine *, const QJSValue &) { }

bool EngineArrayReader::isAvailable()
{
    return false;
}

EngineArrayReader::Update EngineArrayReader::update(std::span<double>, NumericExtremes *) const
{
    return Update::Refused;
}

#endif

} // namespace Plotvane
