#pragma once

#include "xychart.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <memory>
#include <optional>
#include <vector>

namespace Plotvane {

class MarkerGrid;
class MarkerRaster;
class MarkerReducer;
struct ScatterMarker;

// A marker at every (x, y) of every value source: x is the x source's item (or, without one,
// the item's index), y the value. Markers are drawn by their distance fields, one quad each;
// a series with a marker for more than one in sixteen of the item's device pixels (or more
// markers than quads are kept for) is painted per device pixel into one picture instead, merged
// per pixel first where the markers outnumber the pixels, so that a million points cost what the
// pixels cost and none of them vanishes.
//
// A point whose x or y is not a finite number, or at or below 0 on a logarithmic range, has no
// marker. A marker is drawn whole where its centre lies in the item; one centred outside the
// ranges is left out. The series are not stacked: every marker sits at its own value.
class PLOTVANE_EXPORT ScatterChart : public Plotvane::XYChart
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MarkerShape markerShape READ markerShape WRITE setMarkerShape NOTIFY markerShapeChanged)
    Q_PROPERTY(qreal markerSize READ markerSize WRITE setMarkerSize NOTIFY markerSizeChanged)
    Q_PROPERTY(Plotvane::ChartDataSource *sizeSource READ sizeSource WRITE setSizeSource NOTIFY sizeSourceChanged)
    Q_PROPERTY(qreal outlineWidth READ outlineWidth WRITE setOutlineWidth NOTIFY outlineWidthChanged)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor NOTIFY outlineColorChanged)

public:
    enum class MarkerShape : qint32 {
        Circle = 0,
        Square,
        Diamond,
        Triangle,
        Cross,
        Plus,
    };
    Q_ENUM(MarkerShape)

    // Marker sizes beyond this (from markerSize or a size source) are drawn this large.
    static constexpr double MaximumMarkerSize = 1024.0;

    explicit ScatterChart(QQuickItem *parent = nullptr);
    ~ScatterChart() override;

    MarkerShape markerShape() const { return m_markerShape; }
    void setMarkerShape(MarkerShape shape);

    // The width of a marker's box in item pixels: a circle's diameter, a square's side.
    double markerSize() const { return m_markerSize; }
    void setMarkerSize(double size);

    // Per point, its marker's size in item pixels (a bubble chart): item k of the source sizes
    // point k of every series. A value that is not a finite number, or a negative one, takes
    // markerSize.
    ChartDataSource *sizeSource() const { return m_sizeSource; }
    void setSizeSource(ChartDataSource *source);

    // An outline of this width in item pixels inside every marker's edge; 0 (the default)
    // draws none.
    double outlineWidth() const { return m_outlineWidth; }
    void setOutlineWidth(double width);

    QColor outlineColor() const { return m_outlineColor; }
    void setOutlineColor(const QColor &color);

    // The marker drawn nearest to position (the topmost one where several share a pixel), as a
    // map of series (its position in valueSources), index (the item of its source), value (as
    // the source gives it) and position (where its centre is drawn); empty when no marker is
    // drawn. The first call after a change indexes the markers once; then each call looks at
    // the pixels around position only.
    Q_INVOKABLE QVariantMap pointAt(const QPointF &position) const;
    // Where the centre of item index of the source at series is drawn; invalid when it has no
    // marker.
    Q_INVOKABLE QVariant positionOf(int series, int index) const;

Q_SIGNALS:
    void markerShapeChanged();
    void markerSizeChanged();
    void sizeSourceChanged();
    void outlineWidthChanged();
    void outlineColorChanged();

protected:
    void onDataChanged() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    friend class ChartInspector;
    struct Series
    {
        std::vector<ScatterMarker> markers;
        // Changes with every new list of markers, so a frame copies only what changed.
        quint64 generation = 0;
        // Merged per device pixel and drawn as a picture of cell item pixels per pixel.
        bool dense = false;
        QImage picture;
        // The picture before, whose texture the next frame releases: painting into it instead
        // of the picture that a texture still shares saves copying it.
        QImage spare;
        // The picture's pixels across (columns) and down (rows).
        int columns = 0;
        int rows = 0;
        // The picture holds the coverage of one colour, tint, a byte per pixel.
        bool coverage = false;
        QRgb tint = 0;
        double cell = 1.0;
        // Where the picture's top left corner lies: outside the item by the largest marker,
        // which is drawn whole there as a quad would be.
        QPointF origin;
    };

    // GUI thread, polish pass.
    void updateMarkers();
    void restyleMarkers();
    void paintPicture(Series *series);
    QRgb markerColor(int series, qint64 index, qint64 running) const;
    double devicePixel() const;
    // Where item index of a series is drawn, read again from the source.
    std::optional<QPointF> markerPosition(int series, qint64 index) const;

    MarkerShape m_markerShape = MarkerShape::Circle;
    double m_markerSize = 8.0;
    QPointer<ChartDataSource> m_sizeSource;
    QMetaObject::Connection m_sizeConnection;
    double m_outlineWidth = 0.0;
    QColor m_outlineColor = Qt::black;

    std::vector<Series> m_series;
    quint64 m_generation = 0;
    // The dense path's cells, kept from pass to pass.
    std::unique_ptr<MarkerReducer> m_reducer;
    std::unique_ptr<MarkerRaster> m_raster;
    // Built on the first pointAt() after a change.
    mutable std::unique_ptr<MarkerGrid> m_grid;
    mutable bool m_gridValid = false;
    // The placement of the last pass, for reading positions back.
    // The one place that turns an item into its x: by the x source's value, or by the index.
    struct XPlacement
    {
        bool byValue = false;
        ValueRange values;
        // By index: the range's first item on the left edge, its last on the right one.
        double start = 0.0;
        double distance = 0.0;
        bool fromEnd = false;
        double width = 0.0;
        // Item pixels per item: a multiply per point instead of a division.
        double step = 0.0;
        // In item pixels; not finite where the item has no place.
        double at(qint64 index, double xValue) const
        {
            if (byValue)
                return byValueAt(xValue);
            const double x = distance > 0.0 ? (double(index) - start) * step : width * 0.5;
            return fromEnd ? width - x : x;
        }
        double byValueAt(double xValue) const;
    };
    XPlacement m_x;
    // Where a value lies down the item, as XPlacement across it.
    struct YPlacement
    {
        ValueRange values;
        double height = 0.0;
        // Linear ranges: item pixels per unit of the range and the inverse of its scale (a
        // power of two, so the multiply is exact); 0 where the quotient would not be finite.
        double perUnit = 0.0;
        double inverseScale = 1.0;
        double at(double value) const
        {
            if (perUnit != 0.0)
                return height - (value * inverseScale - values.start) * perUnit;
            return (1.0 - values.normalised(value)) * height;
        }
    };
    YPlacement m_y;
    double m_width = 0.0;
    double m_height = 0.0;

    // Render thread only: what each node holds, by node position.
    struct NodeContents
    {
        int series = -1;
        quint64 generation = 0;
        bool picture = false;
    };
    std::vector<NodeContents> m_nodeContents;
};

} // namespace Plotvane
