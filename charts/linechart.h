#pragma once

#include "linechartattached.h"
#include "xychart.h"

#include <QtCore/QPointer>
#include <QtGui/QVector2D>
#include <QtQml/QQmlComponent>

#include <memory>
#include <optional>
#include <vector>

namespace Plotvane {

class LineChartNode;
class PointBoundsTree;
class PointDelegates;
struct LineSampling;
struct XOrder;
struct PointDelegateStyle;

// One line per value source with the area below it filled, optionally stacked on the
// previous source, smoothed, and marked at every point by a delegate item.
//
// Sources are read in the polish pass (GUI thread), which turns them into point lists;
// a frame only copies those lists into the line nodes.
//
// With an x source, point i of every line sits at x item i. x values that never go back draw
// only the items the x range shows (a dense line still exact per pixel column, smoothed with
// tangents for uneven steps); x values that go back draw the line in their order, unsmoothed,
// each stretch that runs one way filled below itself (fills that overlap add up), and a
// repeated x where the line turns is drawn at half the line's width. Points without a place
// (an x that is not a finite number, a value at or below 0 on a logarithmic range) are left
// out: the line joins their neighbours.
class PLOTVANE_EXPORT LineChart : public Plotvane::XYChart
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(Plotvane::LineChartAttached)
    Q_PROPERTY(bool interpolate READ interpolate WRITE setInterpolate NOTIFY interpolateChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(qreal fillOpacity READ fillOpacity WRITE setFillOpacity NOTIFY fillOpacityChanged)
    Q_PROPERTY(Plotvane::ChartDataSource *fillColorSource READ fillColorSource WRITE setFillColorSource NOTIFY fillColorSourceChanged)
    Q_PROPERTY(QQmlComponent *pointDelegate READ pointDelegate WRITE setPointDelegate NOTIFY pointDelegateChanged)
    Q_PROPERTY(bool overdrawEdges READ overdrawEdges WRITE setOverdrawEdges NOTIFY overdrawEdgesChanged)

public:
    explicit LineChart(QQuickItem *parent = nullptr);
    ~LineChart() override;

    bool interpolate() const { return m_interpolate; }
    void setInterpolate(bool interpolate);

    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);

    double fillOpacity() const { return m_fillOpacity; }
    void setFillOpacity(double opacity);

    ChartDataSource *fillColorSource() const { return m_fillColorSource; }
    void setFillColorSource(ChartDataSource *source);

    QQmlComponent *pointDelegate() const;
    void setPointDelegate(QQmlComponent *component);

    // False (the default): nothing is drawn outside the item, so a line on the top or bottom
    // of the range shows only its inner half. True: such a line is drawn whole, reaching
    // beyond the item by up to half its width; the fill stays inside.
    bool overdrawEdges() const { return m_overdrawEdges; }
    void setOverdrawEdges(bool overdraw);

    static LineChartAttached *qmlAttachedProperties(QObject *object);

    // Reading the picture back, in item coordinates, as it was last drawn. A point is a map
    // of series (its position in valueSources), index (the item of its source), value (as
    // the source gives it) and position (where it is drawn); stacked lines give their own
    // value at the height of the stack. Each costs a few reads, whatever the count of points.
    // The point nearest to position, of any line, exactly, also among the points of a line
    // denser than the pixels; empty when no line has points.
    Q_INVOKABLE QVariantMap pointAt(const QPointF &position) const;
    // Per line, in list order, the point nearest to x.
    Q_INVOKABLE QVariantList pointsAt(qreal x) const;
    // Where item index of the source at series is drawn; undefined when it is not.
    Q_INVOKABLE QVariant positionOf(int series, int index) const;

    bool placesBetweenItems() const override { return true; }

Q_SIGNALS:
    void interpolateChanged();
    void lineWidthChanged();
    void fillOpacityChanged();
    void fillColorSourceChanged();
    void pointDelegateChanged();
    void overdrawEdgesChanged();

protected:
    void onDataChanged() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    friend class ChartInspector;
    // GUI thread, polish pass.
    void updatePoints(bool readRange);
    void selectDelegatePoints(ChartDataSource *source, const ComputedRange &range, const QList<QVector2D> &points,
                              const QVariantList &values, QList<QVector2D> *delegatePoints,
                              QVariantList *delegateValues) const;
    PointDelegateStyle delegateStyle(int sourceIndex) const;
    void restylePointDelegates();
    // From the lines shown, sampled so, to the ones read, when the animation is on.
    void startMovingLines(const LineSampling &shownSampling, const QList<QList<QVector2D>> &shown);
    // The lines at the animation's progress, smoothed when they are.
    void moveLines();
    // Picking: the drawn position of point k (0 ... count - 1 from the left) of a series.
    std::optional<QPointF> drawnPoint(int series, qsizetype k) const;
    // Builds the picking trees from the sources as the last pass placed them, when a pick first
    // needs them after that pass.
    void ensureBounds() const;
    QVariantMap describePoint(int series, qsizetype k) const;

    // Render thread, GUI thread blocked.
    void updateLineNode(LineChartNode *node, int sourceIndex, const QColor &lineColor,
                        const QColor &fillColor, double width);
    void lowerRaisedLine(QSGNode *root);

    bool m_interpolate = false;
    bool m_overdrawEdges = false;
    double m_lineWidth = 1.0;
    double m_fillOpacity = 0.0;
    QPointer<ChartDataSource> m_fillColorSource;
    // One list per value source, in list order, so that a source listed twice keeps both lines.
    QList<QList<QVector2D>> m_points;
    // While the animation is on, the points as sampled before smoothing, as they are shown; and
    // while the lines move, where each point started and where it goes.
    QList<QList<QVector2D>> m_sampledPoints;
    QList<QList<QVector2D>> m_lineStarts;
    QList<QList<QVector2D>> m_lineTargets;
    // Item pixels per device pixel column when the lines are denser than the columns, else 0.
    float m_columnWidth = 0.0f;
    int m_columns = 0;
    // How the last pass placed the points, for reading them back.
    std::unique_ptr<LineSampling> m_sampling;
    // Per value source, the heights of its points for finding the nearest (null: no line).
    // Built on the first pick after a pass: a line redrawn every frame and never picked does
    // not pay for them.
    mutable std::vector<std::unique_ptr<PointBoundsTree>> m_bounds;
    mutable bool m_boundsCurrent = false;
    // How the x source's values run, as the last pass that read the values found it.
    std::unique_ptr<XOrder> m_xOrder;
    std::unique_ptr<PointDelegates> m_delegates;

    // Render thread only: the source whose line was moved to the end of the root's
    // children in the last frame, so that it is drawn on top (-1: none).
    int m_raisedLine = -1;
};

} // namespace Plotvane
