#include "arraysource.h"

#include "chartreading_p.h"
#include "enginearrayreader_p.h"
#include "numericextremes_p.h"

#include <QtQml/QJSEngine>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <utility>
#include <tuple>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

/*!
    \qmltype ArraySource
    \instantiates Plotvane::ArraySource
    \inqmlmodule org.orvik.plotvane
    \inherits DataSource
    \brief The elements of a list, optionally repeated endlessly.

    An array source gives the elements of \l array (or \l numbers) by index. A list of numbers
    only is kept as doubles, with its extremes found once when it is set; any other list
    (colours, names) is kept as given.

    \qml
    import QtQuick
    import org.orvik.plotvane

    BarChart {
        width: 300
        height: 200
        spacing: 10
        valueSources: ArraySource { numbers: [4, 8, 15, 16, 23, 42] }
        colorSource: ArraySource { array: ["#14b1ab"]; wrap: true }
    }
    \endqml
*/

/*!
    \class Plotvane::ArraySource
    \inmodule Plotvane
    \inheaderfile arraysource.h
    \brief The elements of a list; \l ArraySource in QML.

    From C++, \c setValues() takes doubles (a pointer and a count, a \c QList<double> or a
    \c std::vector<double>) without building a \c QVariantList; \c values() reads them back.
*/

namespace Plotvane {

namespace {
// The number a QVariant of exactly this type holds, read without QVariant's conversions.
double storedDouble(const QVariant &value)
{
    return *static_cast<const double *>(value.constData());
}

int storedInt(const QVariant &value)
{
    return *static_cast<const int *>(value.constData());
}

// Whole numbers within int range, negative zero excepted, as QML hands over literals.
bool isScriptInt(double value)
{
    return value >= double(std::numeric_limits<int>::min()) && value <= double(std::numeric_limits<int>::max())
        && value == std::trunc(value) && !(value == 0.0 && std::signbit(value));
}

// Typed arrays and arrays of finite numbers (NaN and infinities would need the engine's own
// types, holes are told by the NaN they turn into, which the caller refuses) are copied by
// the engine's native code into a Float64Array that fills its buffer. A Float64Array of its own buffer is read as it
// is. The scratch array is kept: one made per call would stay until the engine collects, and
// the engine does not count typed-array storage towards a collection.
constexpr char scriptReader[] = R"((function () {
    let numbers = new Float64Array(0);
    return function (array) {
        const typed = ArrayBuffer.isView(array) && !(array instanceof DataView);
        if (!typed && !(Array.isArray(array) && array.every(Number.isFinite)))
            return null;
        if (array instanceof Float64Array && array.byteOffset === 0
                && array.byteLength === array.buffer.byteLength)
            return array;
        if (numbers.length !== array.length)
            numbers = new Float64Array(array.length);
        numbers.set(array);
        return numbers;
    };
})())";

}

ArraySource::ArraySource(QObject *parent)
    : ChartDataSource(parent)
{
}

int ArraySource::itemCount() const
{
    return int(isNumeric() ? qsizetype(m_values.size()) : m_array.size());
}

bool ArraySource::isIntAt(qsizetype index) const
{
    switch (m_storage) {
    case Storage::Ints:
        return true;
    case Storage::Mixed:
        return m_isInt[size_t(index)];
    case Storage::Script:
        return isScriptInt(m_values[size_t(index)]);
    case Storage::Variants:
    case Storage::Doubles:
        break;
    }
    return false;
}

QVariant ArraySource::storedItem(qsizetype index) const
{
    if (!isNumeric())
        return m_array.at(index);
    const double value = m_values[size_t(index)];
    return isIntAt(index) ? QVariant(int(value)) : QVariant(value);
}

// The stored element an index reads, or -1 for none. Wrapping counts backwards from the end
// too: index -1 is the last element.
qsizetype ArraySource::wrappedIndex(qint64 index) const
{
    const qint64 count = itemCount();
    if (count == 0)
        return -1;
    if (m_wrap)
        return qsizetype(((index % count) + count) % count);
    return index >= 0 && index < count ? qsizetype(index) : -1;
}

QVariant ArraySource::item(int index) const
{
    const qsizetype stored = wrappedIndex(index);
    return stored < 0 ? QVariant() : storedItem(stored);
}

void ArraySource::readValues(int first, int length, double *data) const
{
    const std::span<double> values(data, size_t(std::max(length, 0)));
    if (!isNumeric()) {
        // Read in place: item() would copy every element into a new QVariant.
        for (size_t k = 0; k < values.size(); ++k) {
            const qsizetype index = wrappedIndex(qint64(first) + qint64(k));
            values[k] = index < 0 ? 0.0 : m_array.at(index).toDouble();
        }
        return;
    }
    // Stored numbers are copied run by run, up to the end of the list or of the range.
    const qint64 count = qint64(m_values.size());
    size_t k = 0;
    while (k < values.size()) {
        const qsizetype start = wrappedIndex(qint64(first) + qint64(k));
        if (start < 0) {
            values[k++] = 0.0;
            continue;
        }
        const size_t run = size_t(std::min<qint64>(count - start, qint64(values.size() - k)));
        std::copy_n(m_values.begin() + start, run, values.begin() + qsizetype(k));
        k += run;
    }
}

QVariant ArraySource::minimum() const
{
    if (!m_extremesKnown)
        findVariantExtremes();
    return m_minimumIndex < 0 ? QVariant() : storedItem(m_minimumIndex);
}

QVariant ArraySource::maximum() const
{
    if (!m_extremesKnown)
        findVariantExtremes();
    return m_maximumIndex < 0 ? QVariant() : storedItem(m_maximumIndex);
}

bool ArraySource::readExtremes(double *minimum, double *maximum) const
{
    if (!isNumeric())
        return ChartDataSource::readExtremes(minimum, maximum);
    if (m_values.empty())
        return false;
    *minimum = m_values[size_t(m_minimumIndex)];
    *maximum = m_values[size_t(m_maximumIndex)];
    return true;
}

QVariantList ArraySource::array() const
{
    if (!isNumeric())
        return m_array;
    QVariantList array;
    array.reserve(qsizetype(m_values.size()));
    for (qsizetype i = 0; i < qsizetype(m_values.size()); ++i)
        array.append(storedItem(i));
    return array;
}

// QVariant equality, element by element; ints and doubles compare as numbers, as it does.
bool ArraySource::equalsStored(const QVariantList &array) const
{
    if (!isNumeric())
        return array == m_array;
    if (array.size() != qsizetype(m_values.size()))
        return false;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QVariant &value = array.at(i);
        const double stored = m_values[size_t(i)];
        switch (value.typeId()) {
        case QMetaType::Double:
            if (!(storedDouble(value) == stored))
                return false;
            break;
        case QMetaType::Int:
            if (!(double(storedInt(value)) == stored))
                return false;
            break;
        default:
            if (!(value == storedItem(i)))
                return false;
        }
    }
    return true;
}

bool ArraySource::equalsStored(const double *data, qsizetype count) const
{
    const std::span<const double> values(data, size_t(std::max<qsizetype>(count, 0)));
    if (values.size() != size_t(itemCount()))
        return false;
    if (isNumeric())
        return std::equal(values.begin(), values.end(), m_values.begin());
    for (size_t i = 0; i < values.size(); ++i) {
        if (!(QVariant(values[i]) == m_array.at(qsizetype(i))))
            return false;
    }
    return true;
}

// Converts and searches the extremes in one pass. False as soon as an element is neither an
// int nor a double: the caller then keeps the list as it is, and the numbers written so far
// are dropped.
bool ArraySource::storeNumbers(const QVariantList &array)
{
    const size_t count = size_t(array.size());
    // Names and colours are told at their first element, before any storage is taken.
    if (count > 0 && array.first().typeId() != QMetaType::Double && array.first().typeId() != QMetaType::Int)
        return false;
    // The same length reuses the storage; another length takes exactly what it needs.
    if (m_values.size() != count)
        std::vector<double>(count).swap(m_values);
    Storage storage = Storage::Doubles;
    std::vector<bool> isInt;
    NumericExtremes extremes;
    for (size_t i = 0; i < count; ++i) {
        const QVariant &element = array.at(qsizetype(i));
        bool elementIsInt = false;
        double value = 0.0;
        if (element.typeId() == QMetaType::Double) {
            value = storedDouble(element);
        } else if (element.typeId() == QMetaType::Int) {
            value = storedInt(element);
            elementIsInt = true;
        } else {
            return false;
        }
        m_values[i] = value;
        extremes.add(qsizetype(i), value);

        if (i == 0)
            storage = elementIsInt ? Storage::Ints : Storage::Doubles;
        if (storage != Storage::Mixed && elementIsInt != (storage == Storage::Ints)) {
            isInt.assign(count, storage == Storage::Ints);
            storage = Storage::Mixed;
        }
        if (storage == Storage::Mixed)
            isInt[i] = elementIsInt;
    }
    ++m_extremeSearches;
    m_storage = storage;
    m_isInt = std::move(isInt);
    m_array = QVariantList();
    m_minimumIndex = extremes.minimumIndex;
    m_maximumIndex = extremes.maximumIndex;
    m_extremesKnown = true;
    return true;
}

void ArraySource::storeVariants(const QVariantList &array)
{
    m_storage = Storage::Variants;
    m_array = array;
    std::vector<double>().swap(m_values);
    m_isInt = {};
    // Names and colours seldom need extremes: they are searched when first asked for.
    m_extremesKnown = false;
}

namespace {
// Values looked at a time: a chunk just copied is still in the first-level cache.
constexpr size_t ExtremesChunk = 1024;

// The least and greatest of count values, NaN passed over (+infinity and -infinity for none).
std::pair<double, double> laneExtremes(const double *values, size_t count)
{
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    size_t i = 0;
#if defined(__SSE2__)
    // Four pairs of lanes, so that no lane waits for the one before.
    __m128d lowLanes[4];
    __m128d highLanes[4];
    std::fill_n(lowLanes, 4, _mm_set1_pd(low));
    std::fill_n(highLanes, 4, _mm_set1_pd(high));
    for (; i + 8 <= count; i += 8) {
        for (size_t l = 0; l < 4; ++l) {
            // The accumulated operand comes second: where the value is NaN, it is what they give.
            const __m128d v = _mm_loadu_pd(values + i + 2 * l);
            lowLanes[l] = _mm_min_pd(v, lowLanes[l]);
            highLanes[l] = _mm_max_pd(v, highLanes[l]);
        }
    }
    const __m128d lows = _mm_min_pd(_mm_min_pd(lowLanes[0], lowLanes[1]), _mm_min_pd(lowLanes[2], lowLanes[3]));
    const __m128d highs = _mm_max_pd(_mm_max_pd(highLanes[0], highLanes[1]), _mm_max_pd(highLanes[2], highLanes[3]));
    alignas(16) double lanes[2];
    _mm_store_pd(lanes, lows);
    low = std::min(lanes[0], lanes[1]);
    _mm_store_pd(lanes, highs);
    high = std::max(lanes[0], lanes[1]);
#endif
    for (; i < count; ++i) {
        low = values[i] < low ? values[i] : low;
        high = high < values[i] ? values[i] : high;
    }
    return {low, high};
}

// The positions of the extremes of count values as NumericExtremes walks them: a NaN first is
// both, any other NaN is passed over, and of equal values (0 and -0 too) the first is kept.
// Found a chunk at a time, remembering the chunk where each extreme was first met, and then
// the first of it there. With from, each chunk is copied from there first, so that the
// values are read from memory once.
std::pair<qsizetype, qsizetype> scanExtremes(double *values, size_t count, const double *from)
{
    if (count == 0)
        return {-1, -1};
    if (from)
        std::copy_n(from, std::min(ExtremesChunk, count), values);
    if (count < 2 || std::isnan(values[0])) {
        if (from && count > ExtremesChunk)
            std::copy_n(from + ExtremesChunk, count - ExtremesChunk, values + ExtremesChunk);
        return {0, 0};
    }
    double low = values[0];
    double high = values[0];
    size_t lowChunk = 0;
    size_t highChunk = 0;
    for (size_t first = 0; first < count; first += ExtremesChunk) {
        const size_t n = std::min(ExtremesChunk, count - first);
        if (from && first > 0)
            std::copy_n(from + first, n, values + first);
        const auto [chunkLow, chunkHigh] = laneExtremes(values + first, n);
        // Strictly beyond: a chunk before holds an equal value first.
        if (chunkLow < low) {
            low = chunkLow;
            lowChunk = first;
        }
        if (high < chunkHigh) {
            high = chunkHigh;
            highChunk = first;
        }
    }
    return {std::find(values + lowChunk, values + count, low) - values,
            std::find(values + highChunk, values + count, high) - values};
}
}

void ArraySource::findNumericExtremes()
{
    ++m_extremeSearches;
    std::tie(m_minimumIndex, m_maximumIndex) = scanExtremes(m_values.data(), m_values.size(), nullptr);
    m_extremesKnown = true;
}

void ArraySource::findVariantExtremes() const
{
    ++m_extremeSearches;
    const auto first = m_array.cbegin();
    const auto last = m_array.cend();
    const auto low = std::min_element(first, last, &ChartDataSource::variantCompare);
    const auto high = std::max_element(first, last, &ChartDataSource::variantCompare);
    m_minimumIndex = low == last ? -1 : low - first;
    m_maximumIndex = high == last ? -1 : high - first;
    m_extremesKnown = true;
}

// A JavaScript value is what QML hands over; a C++ caller may write any list.
void ArraySource::writeArray(const QVariant &array)
{
    if (array.metaType() != QMetaType::fromType<QJSValue>()) {
        if (!array.isValid())
            setArray({});
        else if (array.canConvert<QVariantList>())
            setArray(array.toList());
        return;
    }
    const QJSValue value = array.value<QJSValue>();
    if (storeEngineNumbers(value) || storeScriptNumbers(value))
        return;
    ++m_variantConversions;
    QJSEngine *engine = qjsEngine(this);
    setArray(engine ? engine->fromScriptValue<QVariantList>(value) : value.toVariant().toList());
}

// The same as storeScriptNumbers(), read straight from the engine's storage into the source's
// own doubles in one pass, without a scratch copy; false for what the reader leaves to the
// engine's conversions.
bool ArraySource::storeEngineNumbers(const QJSValue &array)
{
    const EngineArrayReader reader(qjsEngine(this), array);
    if (!reader.isValid() || !storeEngineNumbers(reader))
        return false;
    ++m_engineReads;
    return true;
}

bool ArraySource::storeEngineNumbers(const EngineArrayReader &reader)
{
    ChartReading::clearUpperVectorState();
    const qsizetype count = reader.count();
    NumericExtremes extremes;
    EngineArrayReader::Update update = EngineArrayReader::Update::Changed;
    if (isNumeric() && count == qsizetype(m_values.size())) {
        update = reader.update(m_values, &extremes);
    } else if (count > 0 || itemCount() > 0) {
        // Another length takes exactly what it needs, kept only once the numbers are read. NaN
        // equals no number, so every one is written (a zero would take a leading -0 as equal).
        std::vector<double> values(static_cast<size_t>(count), std::numeric_limits<double>::quiet_NaN());
        update = reader.update(values, &extremes);
        // Nothing kept was written over, and any list of numbers is a change here.
        if (update == EngineArrayReader::Update::RefusedAfterWriting)
            update = EngineArrayReader::Update::Refused;
        if (update == EngineArrayReader::Update::Unchanged)
            update = EngineArrayReader::Update::Changed;
        if (update == EngineArrayReader::Update::Changed)
            m_values.swap(values);
    } else {
        update = EngineArrayReader::Update::Unchanged;
    }

    switch (update) {
    case EngineArrayReader::Update::Refused:
        return false;
    case EngineArrayReader::Update::RefusedAfterWriting:
        // Part of the new numbers is written over the old ones, so the numbers kept are
        // neither list; the new one differs from the old, so the conversion that follows
        // must find a change: nothing is kept for it to compare with.
        m_storage = Storage::Variants;
        m_array = QVariantList();
        m_isInt = {};
        m_extremesKnown = false;
        return false;
    case EngineArrayReader::Update::Unchanged:
        return true;
    case EngineArrayReader::Update::Changed:
        break;
    }
    ++m_extremeSearches;
    m_storage = Storage::Script;
    m_isInt = {};
    m_array = QVariantList();
    m_minimumIndex = extremes.minimumIndex;
    m_maximumIndex = extremes.maximumIndex;
    m_extremesKnown = true;
    Q_EMIT dataChanged();
    return true;
}

// True when the value was a typed array or an array of finite numbers, stored (or equal to
// what is stored).
bool ArraySource::storeScriptNumbers(const QJSValue &array)
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine || !array.isObject())
        return false;
    if (m_scriptReader.isUndefined())
        m_scriptReader = engine->evaluate(QString::fromLatin1(scriptReader));
    if (!m_scriptReader.isCallable())
        return false;
    const QJSValue numbers = m_scriptReader.call({array});
    if (!numbers.isObject() || numbers.isError())
        return false;
    // Where the build can, the Float64Array is read where it is, without a copy of its bytes;
    // a plain array's holes are the NaN read there.
    if (EngineArrayReader reader(engine, numbers); reader.isValid()) {
        reader.setRefusingNaN(array.isArray());
        return storeEngineNumbers(reader);
    }
    const QByteArray bytes = engine->fromScriptValue<QByteArray>(numbers.property(QStringLiteral("buffer")));
    ChartReading::clearUpperVectorState();
    const qsizetype count = bytes.size() / qsizetype(sizeof(double));
    // The bytes of a QByteArray need not be aligned for doubles: each is read by memcpy.
    const auto at = [&bytes](qsizetype index) {
        double value;
        std::memcpy(&value, bytes.constData() + index * qsizetype(sizeof(double)), sizeof value);
        return value;
    };
    const bool plainArray = array.isArray();
    bool equal = isNumeric() && count == qsizetype(m_values.size());
    for (qsizetype i = 0; i < count && (equal || plainArray); ++i) {
        const double value = at(i);
        if (plainArray && std::isnan(value))
            return false;
        equal = equal && value == m_values[size_t(i)];
    }
    if (equal || (count == 0 && itemCount() == 0))
        return true;
    if (m_values.size() != size_t(count))
        std::vector<double>(size_t(count)).swap(m_values);
    if (count > 0)
        std::memcpy(m_values.data(), bytes.constData(), size_t(count) * sizeof(double));
    storeReadNumbers();
    return true;
}

// The numbers from JavaScript are in m_values: they are what the source keeps now.
void ArraySource::storeReadNumbers()
{
    m_storage = Storage::Script;
    m_isInt = {};
    m_array = QVariantList();
    findNumericExtremes();
    Q_EMIT dataChanged();
}

/*!
    \qmlproperty var ArraySource::array

    The elements; empty by default. A JavaScript array of finite numbers, or a typed array
    such as \c Float64Array, is read straight into doubles; any other list (colours, names) is
    kept as given. Read back, it is a list, numbers with the type they came with (whole
    numbers from JavaScript as \c int). Assigning an equal list emits nothing; any other
    change emits \c dataChanged.
*/

void ArraySource::setArray(const QVariantList &array)
{
    if (equalsStored(array))
        return;
    if (!storeNumbers(array))
        storeVariants(array);
    Q_EMIT dataChanged();
}

/*!
    \qmlproperty list<real> ArraySource::numbers

    The elements as numbers: what does not convert reads as 0. The engine converts every
    element of a JavaScript array on the way in, so \l array is the faster way to hand over
    numbers. Shares its storage with \l array; changes emit \c dataChanged.
*/

QList<qreal> ArraySource::numbers() const
{
    if (isNumeric())
        return QList<qreal>(m_values.cbegin(), m_values.cend());
    QList<qreal> numbers;
    numbers.reserve(m_array.size());
    for (const QVariant &element : m_array)
        numbers.append(realValue(element));
    return numbers;
}

/*!
    \fn void Plotvane::ArraySource::setValues(const QList<double> &values)
    \overload

    Sets the elements to \a values.
*/

/*!
    \fn void Plotvane::ArraySource::setValues(const std::vector<double> &values)
    \overload

    Sets the elements to \a values.
*/

/*!
    \fn const std::vector<double> &Plotvane::ArraySource::values() const

    Returns the elements as doubles when the list holds numbers only, else an empty vector:
    what the bulk read reads. The reference is valid until the list changes.
*/

/*!
    Sets the elements to the \a count doubles at \a data, without building a
    \c QVariantList; item() then gives doubles. Equal values emit nothing; a list of the same
    length is written into the storage already held. Emits \c dataChanged.
*/

void ArraySource::setValues(const double *data, qsizetype count)
{
    ChartReading::clearUpperVectorState();
    const std::span<const double> values(data, size_t(std::max<qsizetype>(count, 0)));
    if (equalsStored(data, count))
        return;
    m_storage = Storage::Doubles;
    m_isInt = {};
    m_array = QVariantList();
    if (m_values.size() != values.size()) {
        std::vector<double>(values.begin(), values.end()).swap(m_values);
        findNumericExtremes();
    } else {
        // Copied and searched in one read of the values.
        ++m_extremeSearches;
        std::tie(m_minimumIndex, m_maximumIndex) = scanExtremes(m_values.data(), values.size(), data);
        m_extremesKnown = true;
    }
    Q_EMIT dataChanged();
}

/*!
    \qmlproperty bool ArraySource::wrap

    Whether the elements repeat endlessly; false by default. While set, every index reads an
    element (index modulo the length), which suits a colour list shorter than the series.
    \l {DataSource::count}{count} stays the list's length. Changes emit \c dataChanged.
*/

void ArraySource::setWrap(bool wrap)
{
    if (wrap == m_wrap)
        return;
    m_wrap = wrap;
    Q_EMIT dataChanged();
}

} // namespace Plotvane
