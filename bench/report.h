#pragma once

#include <QtCore/QString>

struct BenchResults;

// The Markdown tables: every figure, then Plotvane ÷ each contender.
class Report
{
public:
    static QString markdown(const BenchResults &results);
};
