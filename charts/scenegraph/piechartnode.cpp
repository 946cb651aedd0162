#include "piechartnode_p.h"

#include "piechartmaterial_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace Plotvane {

namespace {
constexpr double DegreesToRadians = std::numbers::pi / 180.0;

// Keeps NaN and infinity out of the uniform block.
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// In single precision, where a huge double becomes infinity.
float finiteFloat(double value)
{
    const float result = float(value);
    return std::isfinite(result) ? result : 0.0f;
}

// An angle that is no finite float once in radians counts as 0, as an infinite one does.
double radians(double degrees)
{
    const double result = degrees * DegreesToRadians;
    return std::isfinite(float(result)) ? result : 0.0;
}

constexpr double Turn = 2.0 * std::numbers::pi;
// Segments whose start lies in a block's part, per turn of the sweep: the rest of the block
// holds neighbours whose edges and round ends reach into the part.
constexpr int OwnedPerTurn = PieChartMaterial::MaximumSegments / 2;
// How far past its sector a segment changes pixels, in item pixels besides its round end: its
// anti-aliased edge, with room for rounding.
constexpr double EdgeReach = 4.0;
// A block keeps at most this many neighbours as candidates, the nearest first.
constexpr qsizetype NeighbourCandidates = 4 * PieChartMaterial::MaximumSegments;

// Whether each segment runs forwards and starts where the one before ended or later, all of
// them within one turn.
bool followAround(const QList<QVector2D> &segments)
{
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (!(segments[i].x() <= segments[i].y()) || (i > 0 && segments[i].x() < segments[i - 1].y()))
            return false;
    }
    return segments.isEmpty() || double(segments.last().y()) - double(segments.first().x()) <= Turn + 1.0e-5;
}

double normalised(double angle)
{
    const double result = angle - Turn * std::floor(angle / Turn);
    return result >= 0.0 && result < Turn ? result : 0.0;
}

const QSGGeometry::AttributeSet &ringAttributes()
{
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
        QSGGeometry::Attribute::createWithAttributeType(3, 4, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
    };
    static const QSGGeometry::AttributeSet set = {4, int(sizeof(RingVertex)), attributes};
    return set;
}

QSGGeometry *makeGeometry()
{
    auto *geometry = new QSGGeometry(ringAttributes(), 0, 0, QSGGeometry::UnsignedShortType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    return geometry;
}

// Angles run clockwise from twelve o'clock, as in the shader; item y points down.
QPointF direction(double angle)
{
    return {std::sin(angle), -std::cos(angle)};
}

// Builds the triangles that cover what one block of a ring can change. Anything that is not a
// plain ring (an empty or endless rect, radii the wrong way round) gets the whole rect.
class RingBuilder
{
public:
    // Chords that sag less than a pixel from the outer arc (they lie outside it), at most an
    // eighth of a turn apart.
    static int columnsFor(double outer, double span, int least)
    {
        const double outerPixels = outer + 4.0;
        const double step = std::min(outerPixels > 1.0 ? 2.0 * std::acos(1.0 - 1.0 / outerPixels) : Turn,
                                     std::numbers::pi / 4.0);
        return int(std::clamp(std::ceil(span / step), double(least), 4096.0));
    }

    RingBuilder(const QRectF &rect, std::vector<RingVertex> &vertices, std::vector<quint16> &indices)
        : m_rect(rect), m_vertices(vertices), m_indices(indices)
    {
        m_vertices.clear();
        m_indices.clear();
    }

    void wholeRect()
    {
        const quint16 first = vertex(m_rect.topLeft());
        vertex(m_rect.bottomLeft());
        vertex(m_rect.topRight());
        vertex(m_rect.bottomRight());
        // The rect's own texture coordinates, an empty rect's too.
        for (int i = 0; i < 4; ++i) {
            m_vertices[first + i].tx = float(i / 2);
            m_vertices[first + i].ty = float(i % 2);
        }
        triangle(first, first + 1, first + 2);
        triangle(first + 2, first + 1, first + 3);
    }

    // The band from inner to outer radius (item pixels) over the angles from..to, or the whole
    // turn; `sideways` item pixels more past its straight edges.
    void band(double inner, double outer, double from, double to, bool wholeTurn, double sideways)
    {
        const QPointF centre = m_rect.center();
        const double span = wholeTurn ? Turn : to - from;
        const int columns = columnsFor(outer, span, wholeTurn ? 8 : 1);
        const double half = span / columns / 2.0;
        const float stretch = float(1.0 / std::cos(half));

        const auto columnFirst = quint16(m_vertices.size());
        QPointF first;
        for (int j = 0; j <= columns; ++j) {
            // The whole turn closes on the very first column's vertices.
            const QPointF u = j == columns && wholeTurn ? first : direction(from + span * j / columns);
            if (j == 0)
                first = u;
            vertex(centre, u, {}, float(inner), -1.0f);
            vertex(centre, u, {}, float(outer) * stretch, stretch);
        }
        for (int j = 0; j < columns; ++j) {
            const quint16 in = quint16(columnFirst + 2 * j);
            triangle(in, in + 1, in + 2);
            triangle(in + 2, in + 1, in + 3);
        }
        if (wholeTurn)
            return;

        // Past each straight edge a strip from the centre out, and behind the centre a cap that
        // closes them: the edge ramps of the ends and of a centre the ring comes close to.
        const QPointF start = direction(from);
        const QPointF end = direction(to);
        const QPointF startOut(-std::cos(from), -std::sin(from));
        const QPointF endOut(std::cos(to), std::sin(to));
        const auto lastColumn = quint16(columnFirst + 2 * columns);
        const quint16 c = vertex(centre);
        const quint16 startSide = edgeStrip(c, columnFirst, centre, start, startOut, inner, outer * stretch, stretch, sideways);
        const quint16 endSide = edgeStrip(c, lastColumn, centre, end, endOut, inner, outer * stretch, stretch, sideways);
        // The cap's corners lie on the strips' outer lines, one unit of reach behind the centre.
        const double along = (1.0 - std::sin(span / 2.0)) / std::cos(span / 2.0);
        const quint16 a = vertex(centre, {}, startOut - along * start, 0.0f, 0.0f, 0.0f, float(sideways));
        const quint16 b = vertex(centre, {}, endOut - along * end, 0.0f, 0.0f, 0.0f, float(sideways));
        triangle(c, startSide, a);
        triangle(c, a, b);
        triangle(c, b, endSide);
    }

    // The whole band of a ring drawn by several blocks, of which this one draws the part from..to.
    // Every block's triangles come from one triangulation of the turn, vertex for vertex, so
    // that a fragment near a part's edge gets the same uv, and so the same owner, in each block
    // that covers it. Around the centre, where the turn of a fragment is least certain, every
    // block covers every angle.
    void sharedBand(double inner, double outer, double from, double to, int columns)
    {
        const QPointF centre = m_rect.center();
        const double half = Turn / columns / 2.0;
        const float stretch = float(1.0 / std::cos(half));
        const auto first = quint16(m_vertices.size());
        for (int j = 0; j < columns; ++j) {
            const QPointF u = direction(Turn * j / columns);
            vertex(centre, u, {}, float(inner), -1.0f);
            vertex(centre, u, {}, float(inner), -1.0f, 2.0f);
            vertex(centre, u, {}, float(outer) * stretch, stretch);
        }
        const auto rail = [&](int j, int which) { return quint16(first + 3 * (j % columns) + which); };
        // Columns that reach into the part, with room for the single precision of its ends.
        constexpr double Slack = 1.0e-4;
        const double lowest = from - Slack;
        const double highest = to + Slack;
        for (int j = 0; j < columns; ++j) {
            triangle(rail(j, 0), rail(j, 1), rail(j + 1, 0));
            triangle(rail(j + 1, 0), rail(j, 1), rail(j + 1, 1));
            const double low = Turn * j / columns;
            const double high = Turn * (j + 1) / columns;
            bool reaches = false;
            for (double shift : {-Turn, 0.0, Turn})
                reaches = reaches || (low + shift <= highest && high + shift >= lowest);
            if (reaches) {
                triangle(rail(j, 1), rail(j, 2), rail(j + 1, 1));
                triangle(rail(j + 1, 1), rail(j, 2), rail(j + 1, 2));
            }
        }
    }

private:
    quint16 vertex(const QPointF &position, const QPointF &push = {}, const QPointF &side = {}, float base = 0.0f,
                   float growth = 0.0f, float floor = 0.0f, float sideways = 0.0f)
    {
        const double width = m_rect.width();
        const double height = m_rect.height();
        RingVertex v;
        v.x = float(position.x());
        v.y = float(position.y());
        v.tx = width > 0.0 ? float((position.x() - m_rect.left()) / width) : 0.0f;
        v.ty = height > 0.0 ? float((position.y() - m_rect.top()) / height) : 0.0f;
        v.pushX = float(push.x());
        v.pushY = float(push.y());
        v.sideX = float(side.x());
        v.sideY = float(side.y());
        v.base = base;
        v.growth = growth;
        v.floor = floor;
        v.sideways = sideways;
        m_vertices.push_back(v);
        return quint16(m_vertices.size() - 1);
    }

    void triangle(quint16 a, quint16 b, quint16 c)
    {
        m_indices.insert(m_indices.end(), {a, b, c});
    }

    // The strip beside the edge whose band vertices start at `column`, split where the band's
    // edge meets it so that no vertex of one lies inside an edge of the other. Returns the
    // strip's vertex beside the centre.
    quint16 edgeStrip(quint16 c, quint16 column, const QPointF &centre, const QPointF &u, const QPointF &out,
                      double inner, double outer, float stretch, double sideways)
    {
        const auto s = float(sideways);
        const quint16 centreSide = vertex(centre, {}, out, 0.0f, 0.0f, 0.0f, s);
        const quint16 innerSide = vertex(centre, u, out, float(inner), -1.0f, 0.0f, s);
        const quint16 outerSide = vertex(centre, u, out, float(outer), stretch, 0.0f, s);
        triangle(c, centreSide, innerSide);
        triangle(c, innerSide, column);
        triangle(column, innerSide, outerSide);
        triangle(column, outerSide, quint16(column + 1));
        return centreSide;
    }

    QRectF m_rect;
    std::vector<RingVertex> &m_vertices;
    std::vector<quint16> &m_indices;
};

QSGGeometryNode *makeBlock()
{
    auto *node = new QSGGeometryNode;
    node->setGeometry(makeGeometry());
    node->setMaterial(new PieChartMaterial);
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}
}

PieChartNode::PieChartNode(const QRectF &rect)
    : m_rect(rect)
    , m_geometry(makeGeometry())
    , m_material(new PieChartMaterial)
{
    setGeometry(m_geometry);
    setMaterial(m_material);
    setFlags(OwnsGeometry | OwnsMaterial);
    // A node placed from the start must not wait for a setRect() with another rect.
    updateShape();
    updateGeometries();
}

double PieChartNode::smallerSide() const
{
    return std::min(m_rect.width(), m_rect.height());
}

// An empty rect covers no pixels; its radii stay 0 rather than dividing by a zero side.
// A non-finite diameter or side (a NaN thickness, an endless item) is drawn as nothing too.
void PieChartNode::updateRadii()
{
    const double side = smallerSide();
    m_material->innerRadius = side > 0.0 ? finiteFloat(m_innerDiameter / side) : 0.0f;
    m_material->outerRadius = side > 0.0 ? finiteFloat(m_outerDiameter / side) : 0.0f;
}

void PieChartNode::updateShape()
{
    const double side = smallerSide();
    m_material->aspect = side > 0.0 ? QVector2D(finiteFloat(m_rect.width() / side), finiteFloat(m_rect.height() / side))
                                    : QVector2D();
    m_material->uvPerPixel = side > 0.0 ? finiteFloat(2.0 / side) : 0.0f;
    updateRadii();
}

void PieChartNode::setRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    updateShape();
    markDirty(DirtyMaterial);
    shareRing();
    // Which neighbours reach a block's part depends on the ring's size in pixels.
    if (childCount() > 0)
        rebuildSegments();
    updateGeometries();
}

void PieChartNode::setInnerRadius(double diameter)
{
    if (qFuzzyCompare(diameter, m_innerDiameter))
        return;
    m_innerDiameter = diameter;
    updateRadii();
    markDirty(DirtyMaterial);
    shareRing();
    if (childCount() > 0)
        rebuildSegments();
    updateGeometries();
}

void PieChartNode::setOuterRadius(double diameter)
{
    if (qFuzzyCompare(diameter, m_outerDiameter))
        return;
    m_outerDiameter = diameter;
    updateRadii();
    markDirty(DirtyMaterial);
    shareRing();
    if (childCount() > 0)
        rebuildSegments();
    updateGeometries();
}

void PieChartNode::setSections(const QList<double> &sections)
{
    m_sections = sections;
    rebuildSegments();
}

void PieChartNode::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    m_material->backgroundColor = color;
    markDirty(DirtyMaterial);
    shareRing();
}

void PieChartNode::setColors(const QList<QColor> &colors)
{
    m_colors = colors;
    rebuildSegments();
}

void PieChartNode::setFromAngle(double degrees)
{
    if (qFuzzyCompare(degrees, m_fromAngle))
        return;
    m_fromAngle = degrees;
    m_material->fromAngle = float(radians(degrees));
    rebuildSegments();
}

void PieChartNode::setToAngle(double degrees)
{
    if (qFuzzyCompare(degrees, m_toAngle))
        return;
    m_toAngle = degrees;
    m_material->toAngle = float(radians(degrees));
    rebuildSegments();
}

void PieChartNode::setSmoothEnds(bool smoothEnds)
{
    if (smoothEnds == m_smoothEnds)
        return;
    m_smoothEnds = smoothEnds;
    m_material->smoothEnds = smoothEnds;
    markDirty(DirtyMaterial);
    shareRing();
    if (childCount() > 0)
        rebuildSegments();
    updateGeometries();
}

void PieChartNode::rebuildSegments()
{
    // Sections arrive before their colours; the second call completes the ring.
    if (m_sections.isEmpty() || m_sections.size() != m_colors.size())
        return;

    const double start = radians(m_fromAngle);
    const double sweep = radians(m_toAngle) - start;
    const qsizetype count = m_sections.size();

    // Refilled in place: repainting a ring of as many sections as before allocates nothing.
    QList<QVector2D> &segments = m_material->segments;
    QList<QVector4D> &colors = m_material->colors;
    segments.resize(count);
    colors.resize(count);
    qsizetype drawn = 0;
    double current = start;
    // Summed in double: single precision would let the ends of thousands of sections drift.
    double position = start;
    for (qsizetype i = 0; i < count; ++i) {
        position += finiteOrZero(m_sections.at(i)) * sweep;
        const float end = finiteFloat(position);
        const QColor &color = m_colors.at(i);
        // A segment of an invalid colour (a misspelt name, a colour source shorter than the
        // data) is not drawn, rather than in the opaque black that QColor reports for it.
        if (color.isValid()) {
            segments[drawn] = QVector2D(float(current), end);
            colors[drawn] = QVector4D(color.redF(), color.greenF(), color.blueF(), color.alphaF());
            ++drawn;
        }
        current = end;
    }
    segments.resize(drawn);
    colors.resize(drawn);
    // A ring whose source summed to zero shows only its background.
    if (m_sections.size() == 1 && m_sections.first() == 0.0)
        segments.clear();

    double contentFrom = std::min(m_material->fromAngle, m_material->toAngle);
    double contentTo = std::max(m_material->fromAngle, m_material->toAngle);
    for (const QVector2D &segment : std::as_const(segments)) {
        contentFrom = std::min({contentFrom, double(segment.x()), double(segment.y())});
        contentTo = std::max({contentTo, double(segment.x()), double(segment.y())});
    }
    m_contentFrom = contentFrom;
    m_contentTo = contentTo;

    m_material->ownOrigin = 0.0f;
    m_material->ownFrom = PieChartMaterial::WholeTurnFrom;
    m_material->ownTo = PieChartMaterial::WholeTurnTo;
    m_material->sortedSegments = followAround(segments);
    if (segments.size() > PieChartMaterial::MaximumSegments)
        distributeSegments(QList<QVector2D>(segments), QList<QVector4D>(colors));
    else
        setBlockCount(1);
    markDirty(DirtyMaterial);
    updateGeometries();
}

QList<PieChartMaterial *> PieChartNode::blockMaterials() const
{
    QList<PieChartMaterial *> materials{m_material};
    for (QSGNode *child = firstChild(); child; child = child->nextSibling())
        materials.append(static_cast<PieChartMaterial *>(static_cast<QSGGeometryNode *>(child)->material()));
    return materials;
}

void PieChartNode::setBlockCount(qsizetype count)
{
    while (childCount() < count - 1)
        appendChildNode(makeBlock());
    while (childCount() > std::max<qsizetype>(count - 1, 0)) {
        QSGNode *last = lastChild();
        removeChildNode(last);
        delete last;
    }
    shareRing();
}

// Copies what every block of the ring draws alike into the children's materials.
void PieChartNode::shareRing()
{
    for (QSGNode *child = firstChild(); child; child = child->nextSibling()) {
        auto *block = static_cast<QSGGeometryNode *>(child);
        auto *material = static_cast<PieChartMaterial *>(block->material());
        material->aspect = m_material->aspect;
        material->uvPerPixel = m_material->uvPerPixel;
        material->innerRadius = m_material->innerRadius;
        material->outerRadius = m_material->outerRadius;
        material->backgroundColor = m_material->backgroundColor;
        material->smoothEnds = m_material->smoothEnds;
        material->fromAngle = m_material->fromAngle;
        material->toAngle = m_material->toAngle;
        material->ownOrigin = m_material->ownOrigin;
        block->markDirty(DirtyMaterial);
    }
}

// Splits the turn into parts of at most OwnedPerTurn segment starts per turn of the sweep; a
// part's block holds the segments that overlap it and then the nearest that reach into it.
// Exact wherever a block holds every segment that reaches its fragments: everywhere but close
// to the centre of a filled ring of very many segments, or where more segments overlap a part
// than a block holds (sweeps of many turns), where the nearest are drawn.
void PieChartNode::distributeSegments(const QList<QVector2D> &segments, const QList<QVector4D> &colors)
{
    constexpr qsizetype Capacity = PieChartMaterial::MaximumSegments;
    const qsizetype count = segments.size();
    const double origin = m_material->fromAngle;
    const double sweep = std::abs(double(m_material->toAngle) - double(m_material->fromAngle));
    // The slack absorbs the single precision of the angles: a full turn is one.
    const int turns = int(std::clamp(std::ceil(sweep / Turn - 1e-4), 1.0, double(OwnedPerTurn)));
    const qsizetype owned = std::max(1, OwnedPerTurn / turns);

    // The parts start at every owned-th segment start, in the order of the turn.
    std::vector<double> starts(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        starts[size_t(i)] = normalised(std::min(segments[i].x(), segments[i].y()) - origin);
    std::sort(starts.begin(), starts.end());
    std::vector<double> from{0.0};
    for (size_t i = size_t(owned); i < starts.size(); i += size_t(owned)) {
        if (starts[i] > from.back())
            from.push_back(starts[i]);
    }
    const qsizetype blocks = qsizetype(from.size());
    const auto partEnd = [&](qsizetype k) { return k + 1 < blocks ? from[size_t(k + 1)] : Turn; };

    // How far a segment reaches past its sector, as an angle where the ring is narrowest.
    const double side = smallerSide();
    const double inner = m_material->innerRadius;
    const double outer = m_material->outerRadius;
    const double rounding = m_material->smoothEnds ? std::max((outer - inner) / 2.0, 0.0) : 0.0;
    const double reach = rounding + (side > 0.0 ? EdgeReach * 2.0 / side : 0.0);
    const double radius = std::max(inner, outer / 2.0);
    const double margin = radius > reach ? std::asin(reach / radius) : std::numbers::pi;

    std::vector<std::vector<qsizetype>> own(static_cast<size_t>(blocks));
    std::vector<std::vector<std::pair<double, qsizetype>>> near(static_cast<size_t>(blocks));
    const auto add = [&](qsizetype k, qsizetype i, double distance) {
        if (distance <= 0.0) {
            if (qsizetype(own[size_t(k)].size()) < Capacity)
                own[size_t(k)].push_back(i);
        } else if (qsizetype(near[size_t(k)].size()) < NeighbourCandidates) {
            near[size_t(k)].push_back({distance, i});
        }
    };
    for (qsizetype i = 0; i < count; ++i) {
        const double length = std::abs(double(segments[i].y()) - double(segments[i].x()));
        const double first = normalised(std::min(segments[i].x(), segments[i].y()) - origin);
        const double last = first + length;
        if (length + 2.0 * margin >= Turn) {
            for (qsizetype k = 0; k < blocks; ++k)
                add(k, i, length >= Turn ? 0.0 : std::max({0.0, from[size_t(k)] - last, first - partEnd(k)}));
            continue;
        }
        // Walks the parts from the one where the reach begins, around the turn if need be.
        double begin = first - margin;
        double offset = 0.0;
        if (begin < 0.0) {
            begin += Turn;
            offset = -Turn;
        }
        qsizetype k = qsizetype(std::upper_bound(from.begin(), from.end(), begin) - from.begin()) - 1;
        k = std::clamp<qsizetype>(k, 0, blocks - 1);
        for (qsizetype visited = 0; visited < blocks; ++visited) {
            const double low = from[size_t(k)] + offset;
            if (low > last + margin)
                break;
            add(k, i, std::max({0.0, low - last, first - (partEnd(k) + offset)}));
            if (++k == blocks) {
                k = 0;
                offset += Turn;
            }
        }
    }

    setBlockCount(blocks);
    const QList<PieChartMaterial *> materials = blockMaterials();
    for (qsizetype k = 0; k < blocks; ++k) {
        std::vector<qsizetype> members = std::move(own[size_t(k)]);
        auto &candidates = near[size_t(k)];
        const size_t room = size_t(Capacity) - members.size();
        if (candidates.size() > room) {
            std::nth_element(candidates.begin(), candidates.begin() + room, candidates.end());
            candidates.resize(room);
        }
        for (const auto &candidate : candidates)
            members.push_back(candidate.second);
        // In the ring's order, so that later segments still cover earlier ones.
        std::sort(members.begin(), members.end());

        PieChartMaterial *material = materials.at(k);
        material->segments.resize(qsizetype(members.size()));
        material->colors.resize(qsizetype(members.size()));
        for (size_t m = 0; m < members.size(); ++m) {
            material->segments[qsizetype(m)] = segments.at(members[m]);
            material->colors[qsizetype(m)] = colors.at(members[m]);
        }
        // The first and last parts reach past the turn, so that rounding at its ends leaves
        // no fragment without a block.
        material->sortedSegments = followAround(material->segments);
        material->ownOrigin = float(origin);
        material->ownFrom = k == 0 ? PieChartMaterial::WholeTurnFrom : float(from[size_t(k)]);
        material->ownTo = k == blocks - 1 ? PieChartMaterial::WholeTurnTo : float(from[size_t(k + 1)]);
    }
    shareRing();
}

// Each block's triangles cover the band of the ring where its part of the turn (or, for a ring
// of one block, what its segments and background draw) can change pixels, so that the fragment
// shader runs over little more than the ring, and over each pixel in as few blocks as may be.
void PieChartNode::updateGeometries()
{
    updateGeometry(this, m_material);
    for (QSGNode *child = firstChild(); child; child = child->nextSibling()) {
        auto *block = static_cast<QSGGeometryNode *>(child);
        updateGeometry(block, static_cast<PieChartMaterial *>(block->material()));
    }
}

void PieChartNode::updateGeometry(QSGGeometryNode *block, const PieChartMaterial *material)
{
    RingBuilder builder(m_rect, m_scratchVertices, m_scratchIndices);
    const double side = smallerSide();
    const double inner = m_innerDiameter / 2.0;
    const double outer = m_outerDiameter / 2.0;
    const bool plain = std::isfinite(m_rect.x()) && std::isfinite(m_rect.y()) && std::isfinite(m_rect.width())
        && std::isfinite(m_rect.height()) && side > 0.0 && std::isfinite(inner) && std::isfinite(outer)
        && outer > 0.0 && inner <= outer && outer < 1.0e6;
    if (!plain) {
        builder.wholeRect();
    } else {
        // A ring past the centre is drawn as the disc it covers.
        const double bandInner = std::max(inner, 0.0);
        // Parts narrower than half a turn get a wedge: wider ones would overlap their own edge
        // strips behind the centre.
        constexpr double WedgeLimit = std::numbers::pi - 0.05;
        if (material->ownFrom != PieChartMaterial::WholeTurnFrom || material->ownTo != PieChartMaterial::WholeTurnTo) {
            // Only the part's own fragments are drawn, whatever the segments reach; a turn of
            // about two columns per block keeps the blocks that shade a pixel few.
            const double part = Turn / std::max<qsizetype>(childCount() + 1, 1);
            const int columns = std::max(RingBuilder::columnsFor(outer, Turn, 8),
                                         int(std::min(std::ceil(2.0 * Turn / part), 256.0)));
            const double origin = normalised(material->ownOrigin);
            builder.sharedBand(bandInner, outer, origin + std::max(double(material->ownFrom), 0.0),
                               origin + std::min(double(material->ownTo), Turn), columns);
        } else {
            // The angles any segment or the background spans; round ends reach past them by
            // the rounding, as an angle and as a distance (the shader shrinks a segment's angles
            // by it and grows the shape back by it).
            double from = m_contentFrom;
            double to = m_contentTo;
            const double rounding = material->smoothEnds
                ? std::max(double(material->outerRadius - material->innerRadius) / 2.0, 0.0) + 0.002
                : 0.0;
            from -= rounding;
            to += rounding;
            const double sideways = rounding * side / 2.0;
            const bool wedge = std::isfinite(from) && std::isfinite(to) && to - from < WedgeLimit && inner >= 0.0;
            builder.band(bandInner, outer, wedge ? from : 0.0, wedge ? to : Turn, !wedge, sideways);
        }
    }

    // Vertices that did not change are not uploaded again.
    QSGGeometry *geometry = block->geometry();
    const auto vertexBytes = m_scratchVertices.size() * sizeof(RingVertex);
    const auto indexBytes = m_scratchIndices.size() * sizeof(quint16);
    if (geometry->vertexCount() == int(m_scratchVertices.size()) && geometry->indexCount() == int(m_scratchIndices.size())
        && std::memcmp(geometry->vertexData(), m_scratchVertices.data(), vertexBytes) == 0
        && std::memcmp(geometry->indexData(), m_scratchIndices.data(), indexBytes) == 0)
        return;
    geometry->allocate(int(m_scratchVertices.size()), int(m_scratchIndices.size()));
    std::memcpy(geometry->vertexData(), m_scratchVertices.data(), vertexBytes);
    std::memcpy(geometry->indexData(), m_scratchIndices.data(), indexBytes);
    block->markDirty(DirtyGeometry);
}

} // namespace Plotvane
