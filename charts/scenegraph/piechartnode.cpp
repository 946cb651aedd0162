#include "piechartnode_p.h"

#include "piechartmaterial_p.h"

#include <algorithm>
#include <cmath>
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

double normalised(double angle)
{
    const double result = angle - Turn * std::floor(angle / Turn);
    return result >= 0.0 && result < Turn ? result : 0.0;
}

QSGGeometryNode *makeBlock(const QRectF &rect)
{
    auto *node = new QSGGeometryNode;
    auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4);
    geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    QSGGeometry::updateTexturedRectGeometry(geometry, rect, QRectF(0, 0, 1, 1));
    node->setGeometry(geometry);
    node->setMaterial(new PieChartMaterial);
    node->setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
    return node;
}
}

PieChartNode::PieChartNode(const QRectF &rect)
    : m_rect(rect)
    , m_geometry(new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4))
    , m_material(new PieChartMaterial)
{
    m_geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    QSGGeometry::updateTexturedRectGeometry(m_geometry, m_rect, QRectF(0, 0, 1, 1));
    setGeometry(m_geometry);
    setMaterial(m_material);
    setFlags(OwnsGeometry | OwnsMaterial);
    // A node placed from the start must not wait for a setRect() with another rect.
    updateShape();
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
    updateRadii();
}

void PieChartNode::setRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    QSGGeometry::updateTexturedRectGeometry(m_geometry, m_rect, QRectF(0, 0, 1, 1));
    markDirty(DirtyGeometry);
    updateShape();
    markDirty(DirtyMaterial);
    for (QSGNode *child = firstChild(); child; child = child->nextSibling()) {
        auto *block = static_cast<QSGGeometryNode *>(child);
        QSGGeometry::updateTexturedRectGeometry(block->geometry(), m_rect, QRectF(0, 0, 1, 1));
        block->markDirty(DirtyGeometry);
    }
    // Which neighbours reach a block's part depends on the ring's size in pixels.
    if (childCount() > 0)
        rebuildSegments();
}

void PieChartNode::setInnerRadius(double diameter)
{
    if (qFuzzyCompare(diameter, m_innerDiameter))
        return;
    m_innerDiameter = diameter;
    updateRadii();
    markDirty(DirtyMaterial);
    if (childCount() > 0)
        rebuildSegments();
}

void PieChartNode::setOuterRadius(double diameter)
{
    if (qFuzzyCompare(diameter, m_outerDiameter))
        return;
    m_outerDiameter = diameter;
    updateRadii();
    markDirty(DirtyMaterial);
    if (childCount() > 0)
        rebuildSegments();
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
    if (childCount() > 0)
        rebuildSegments();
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

    m_material->ownOrigin = 0.0f;
    m_material->ownFrom = PieChartMaterial::WholeTurnFrom;
    m_material->ownTo = PieChartMaterial::WholeTurnTo;
    if (segments.size() > PieChartMaterial::MaximumSegments)
        distributeSegments(QList<QVector2D>(segments), QList<QVector4D>(colors));
    else
        setBlockCount(1);
    markDirty(DirtyMaterial);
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
        appendChildNode(makeBlock(m_rect));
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
        material->ownOrigin = float(origin);
        material->ownFrom = k == 0 ? PieChartMaterial::WholeTurnFrom : float(from[size_t(k)]);
        material->ownTo = k == blocks - 1 ? PieChartMaterial::WholeTurnTo : float(from[size_t(k + 1)]);
    }
    shareRing();
}

} // namespace Plotvane
