#pragma once

#include <QtCore/QList>
#include <QtGui/QVector2D>

#include "plotvaneglobal_p.h"

#include <array>

namespace Plotvane {

// Per column of device pixels, the points that decide its pixels: the first, the lowest, the
// highest and the last, in their order along the line. The polyline through them covers the
// same rows of every column and joins its neighbours at the same points. Points arrive from
// left to right (x in item pixels).
class PLOTVANE_AUTOTEST_EXPORT ColumnReducer
{
public:
    ColumnReducer(float columnWidth, int columns, qsizetype expected);

    void add(const QVector2D &point);
    // As add() for each point (xs[i], ys[i]) in turn, for finite points only: the points that
    // stay in a column are searched for its lowest and highest in one pass.
    void addRun(const float *xs, const float *ys, qsizetype count);
    QList<QVector2D> take();

    // All of points, reduced.
    static QList<QVector2D> reduce(const QList<QVector2D> &points, float columnWidth, int columns);

private:
    struct Kept
    {
        QVector2D point;
        qsizetype order = 0;
    };

    void flush();
    void open(int column, Kept kept);
    void join(Kept kept);
    int columnOf(float x) const;

    float m_columnWidth;
    int m_columns;
    QList<QVector2D> m_points;
    bool m_open = false;
    int m_column = 0;
    float m_nextBoundary = 0.0f;
    qsizetype m_order = 0;
    Kept m_first, m_lowest, m_highest, m_last;
};

} // namespace Plotvane
