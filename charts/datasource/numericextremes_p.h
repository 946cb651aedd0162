#pragma once

#include <QtCore/qglobal.h>

namespace Plotvane {

// The first smallest and the first largest of the numbers added in order, as variantCompare
// orders them: NaN is unordered, so a NaN first stays and a later NaN is passed over.
struct NumericExtremes
{
    qsizetype minimumIndex = -1;
    qsizetype maximumIndex = -1;
    double minimum = 0.0;
    double maximum = 0.0;

    void add(qsizetype index, double value)
    {
        if (minimumIndex < 0) {
            minimumIndex = maximumIndex = index;
            minimum = maximum = value;
            return;
        }
        if (value < minimum) {
            minimum = value;
            minimumIndex = index;
        }
        if (maximum < value) {
            maximum = value;
            maximumIndex = index;
        }
    }
};

} // namespace Plotvane
