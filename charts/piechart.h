#pragma once

#include "chart.h"
#include "rangegroup.h"

#include <memory>
#include <vector>

namespace Plotvane {

// One ring per value source, the first outermost; the values of a source are its segments.
class PLOTVANE_EXPORT PieChart : public Plotvane::Chart
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Plotvane::RangeGroup *range READ range CONSTANT)
    Q_PROPERTY(bool filled READ filled WRITE setFilled NOTIFY filledChanged)
    Q_PROPERTY(qreal thickness READ thickness WRITE setThickness NOTIFY thicknessChanged)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(qreal fromAngle READ fromAngle WRITE setFromAngle NOTIFY fromAngleChanged)
    Q_PROPERTY(qreal toAngle READ toAngle WRITE setToAngle NOTIFY toAngleChanged)
    Q_PROPERTY(bool smoothEnds READ smoothEnds WRITE setSmoothEnds NOTIFY smoothEndsChanged)

public:
    explicit PieChart(QQuickItem *parent = nullptr);
    ~PieChart() override;

    // The chart owns this object and never replaces it, hence CONSTANT; QML changes the properties
    // inside it.
    RangeGroup *range() const { return m_range.get(); }

    bool filled() const { return m_filled; }
    void setFilled(bool filled);

    double thickness() const { return m_thickness; }
    void setThickness(double thickness);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    double fromAngle() const { return m_fromAngle; }
    void setFromAngle(double angle);

    double toAngle() const { return m_toAngle; }
    void setToAngle(double angle);

    bool smoothEnds() const { return m_smoothEnds; }
    void setSmoothEnds(bool smoothEnds);

    // Reading the picture back: the segment drawn at position (item coordinates), as the next
    // frame draws it. A map of ring (its source's position in valueSources), index (the item
    // of its source), value (as the source gives it) and the segment's fromAngle and toAngle
    // in degrees, measured as the chart's own angles are; empty over the background, between
    // rings and outside the sweep. A binary search per ring, whatever the count of segments.
    // Round ends (smoothEnds) are read as drawn: a segment's round end over its neighbour is it.
    Q_INVOKABLE QVariantMap segmentAt(const QPointF &position) const;
    // The segment that item index of the source at ring is drawn as, as segmentAt() gives it;
    // empty when nothing of it is drawn (a value of 0, a hidden ring).
    Q_INVOKABLE QVariantMap segmentOf(int ring, int index) const;


Q_SIGNALS:
    void filledChanged();
    void thicknessChanged();
    void spacingChanged();
    void backgroundColorChanged();
    void fromAngleChanged();
    void toAngleChanged();
    void smoothEndsChanged();

protected:
    void onDataChanged() override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    friend class ChartInspector;
    void readSections();
    // readSections(), and when the animation is on, the sweep from the segments shown to the
    // ones read.
    void readAndMoveSections();
    // The sections at the animation's progress.
    void moveSections();
    void restyleSections();
    template<typename T>
    void setDrawingProperty(T &member, const T &value, void (PieChart::*changed)());
    // The section of ring drawn at theta (radians, clockwise from twelve o'clock), or -1.
    qsizetype sectionAt(qsizetype ring, double theta) const;
    // The same with round ends, at uv (the shader's units) with the rounding in them.
    qsizetype roundedSectionAt(qsizetype ring, const QPointF &uv, double rounding) const;
    // The ring's diameters as the paint lays them out; drawnInner as handed to the node.
    struct RingShape
    {
        double inner = 0.0;
        double outer = 0.0;
        double drawnInner = 0.0;
    };
    RingShape ringShape(qsizetype ring) const;
    QVariantMap describeSegment(int ring, qsizetype section) const;

    std::unique_ptr<RangeGroup> m_range;
    bool m_filled = false;
    double m_thickness = 10.0;
    double m_spacing = 0.0;
    QColor m_backgroundColor = Qt::transparent;
    double m_fromAngle = 0.0;
    double m_toAngle = 360.0;
    bool m_smoothEnds = false;
    QList<QList<double>> m_sections;
    QList<QList<QColor>> m_sectionColors;
    // Where each section's colour came from; a ring that shows only its background keeps its
    // colour as it is under a highlight.
    QList<QList<qint64>> m_sectionColorIndices;
    QList<bool> m_emptyRings;
    // Per ring, for reading the picture back: the item each section shows, and the fraction
    // of the sweep where each section ends.
    QList<QList<int>> m_sectionItems;
    QList<QList<double>> m_sectionEnds;
    // While the segments move, per section in ring order: where it started, where it goes.
    std::vector<double> m_sectionStarts;
    std::vector<double> m_sectionTargets;
};

} // namespace Plotvane
