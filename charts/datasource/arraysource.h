#pragma once

#include "chartdatasource.h"

#include <QtQml/QJSValue>

#include <vector>

namespace Plotvane {

class EngineArrayReader;

// The elements of a QML list, optionally repeated endlessly. A list of numbers only (ints and
// doubles, as QML hands over JavaScript numbers) is kept as doubles, with its extremes found
// once when it is set; any other list is kept as the QVariants given.
class PLOTVANE_EXPORT ArraySource : public Plotvane::ChartDataSource
{
    Q_OBJECT
    QML_ELEMENT
    // A var, so that a JavaScript array reaches the source as it is: one of finite numbers, or
    // a typed array, is read into doubles straight from the engine's storage where the build
    // can (else by the engine's own typed-array code), many times faster than its conversion
    // into a list of variants; anything else is converted as a list property would convert
    // it. Read back, it is a list.
    Q_PROPERTY(QVariant array READ array WRITE writeArray NOTIFY dataChanged)
    // Numbers as a list<real>, which QML writes back element by element; the engine converts
    // every element on the way in, so `array` is the faster way in.
    Q_PROPERTY(QList<qreal> numbers READ numbers WRITE setNumbers NOTIFY dataChanged)
    Q_PROPERTY(bool wrap READ wrap WRITE setWrap NOTIFY dataChanged)

public:
    explicit ArraySource(QObject *parent = nullptr);

    int itemCount() const override;
    QVariant item(int index) const override;
    QVariant minimum() const override;
    QVariant maximum() const override;
    void readValues(int first, int count, double *values) const override;
    bool readExtremes(double *minimum, double *maximum) const override;

    // Numbers read back with the type they came with (int or double).
    QVariantList array() const;
    void setArray(const QVariantList &array);

    // For C++ callers: numbers without building a QVariantList (a QList<double>, a
    // std::vector<double> or any count of doubles). item() then gives doubles. Equal values
    // emit nothing, as with setArray(); a list of the same length is written into the storage
    // already held. A pointer and a count keep the installed header C++17.
    void setValues(const double *values, qsizetype count);
    void setValues(const QList<double> &values) { setValues(values.constData(), values.size()); }
    void setValues(const std::vector<double> &values) { setValues(values.data(), qsizetype(values.size())); }
    // The elements as doubles when the list holds numbers only (empty otherwise): what the
    // bulk read reads. Valid until the list changes.
    const std::vector<double> &values() const { return m_values; }

    // The elements as the charts draw them, each converted to a number (0 where it does not
    // convert); setting them is setValues().
    QList<qreal> numbers() const;
    void setNumbers(const QList<qreal> &numbers) { setValues(numbers.constData(), numbers.size()); }

    bool wrap() const { return m_wrap; }
    void setWrap(bool wrap);

private:
    // How the elements are kept. QML gives whole JavaScript numbers as int and the others as
    // double, so a list of numbers may mix the two; item() gives each the type it came with.
    // Numbers from JavaScript carry no type of their own: there, whole numbers within int
    // range read back as int, as QML hands over the numbers it keeps as integers.
    enum class Storage : quint8 { Variants, Doubles, Ints, Mixed, Script };

    bool isNumeric() const { return m_storage != Storage::Variants; }
    bool isIntAt(qsizetype index) const;
    QVariant storedItem(qsizetype index) const;
    qsizetype wrappedIndex(qint64 index) const;
    bool equalsStored(const QVariantList &array) const;
    bool equalsStored(const double *values, qsizetype count) const;
    bool storeNumbers(const QVariantList &array);
    void storeVariants(const QVariantList &array);
    void findNumericExtremes();
    void findVariantExtremes() const;
    void writeArray(const QVariant &array);
    bool storeEngineNumbers(const QJSValue &array);
    bool storeEngineNumbers(const EngineArrayReader &reader);
    bool storeScriptNumbers(const QJSValue &array);
    void storeReadNumbers();

    Storage m_storage = Storage::Variants;
    QVariantList m_array;           // the elements, when they are not all numbers
    std::vector<double> m_values;   // the elements, when they are
    std::vector<bool> m_isInt;      // per element, for a mix of ints and doubles only
    // Index of the first smallest and first largest element; -1 for none, and for variants
    // not searched yet (they are searched when first asked).
    mutable qsizetype m_minimumIndex = -1;
    mutable qsizetype m_maximumIndex = -1;
    mutable bool m_extremesKnown = true;
    bool m_wrap = false;
    // Copies a JavaScript array of finite numbers, or a typed array, into a Float64Array of
    // the source's own (kept for the next array of the same length) and hands it back; null
    // for anything else. Made in the source's engine when first needed.
    QJSValue m_scriptReader;

    // Test hooks: how often the extremes were searched, how often a JavaScript value was
    // converted into a list of variants, and how often one was read straight from the engine.
    friend class ArraySourceProbe;
    mutable int m_extremeSearches = 0;
    int m_variantConversions = 0;
    int m_engineReads = 0;
};

} // namespace Plotvane
