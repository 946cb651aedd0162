#pragma once

#include "framestatistics.h"

class DataSet;

// The least any chart must do per frame with changed data, in plain C++: read every value
// once and write its vertex (x, y as floats).
class TouchCost
{
public:
    // Passes over the data set's current values; the spread of one pass, in milliseconds.
    static Spread measure(const DataSet &data, QSize window, int passes);
};
