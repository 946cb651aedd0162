import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// A chart's legend: one entry per row of its model, in columns that fill the width, scrolling
// vertically when the entries need more height than there is.
/*!
    \qmltype Legend
    \inqmlmodule org.orvik.plotvane.controls
    \inherits Control
    \brief A chart's legend: one entry per row of its model, scrolling when it must.

    The entries fill columns across the width (a LegendLayout) and scroll vertically when they
    need more height than there is. By default the model is a LegendModel of \l chart and each
    entry a LegendDelegate. The entry under the pointer shows a tool tip with its full name.

    \qml
    import QtQuick
    import org.orvik.plotvane
    import org.orvik.plotvane.controls

    Column {
        width: 300

        PieChart {
            id: pie
            width: 200
            height: 200
            thickness: width / 2
            highlight: legend.highlightedIndex
            valueSources: ArraySource { array: [3, 2, 1] }
            nameSource: ArraySource { array: ["Web", "Mail", "Backup"] }
            colorSource: ArraySource { array: ["#e8505b", "#f9d56e", "#14b1ab"] }
        }
        Legend {
            id: legend
            width: parent.width
            chart: pie
            highlightEnabled: true
        }
    }
    \endqml
*/
Control {
    id: legend

    /*!
        \qmlproperty Chart Legend::chart
        The chart whose entries are shown; none by default.
    */
    property Charts.Chart chart: null
    /*!
        \qmlproperty Component Legend::delegate
        The entry; a LegendDelegate by default.
    */
    property alias delegate: repeater.delegate
    /*!
        \qmlproperty var Legend::model
        The entries; a LegendModel of \l chart by default. Any list model with the roles
        \l nameRole, \l shortNameRole, \l colorRole, \l valueRole and \l hiddenRole name will do.
    */
    property alias model: repeater.model
    /*!
        \qmlproperty real Legend::horizontalSpacing
        The gap between columns.
    */
    property alias horizontalSpacing: layout.horizontalSpacing
    /*!
        \qmlproperty real Legend::verticalSpacing
        The gap between rows.
    */
    property alias verticalSpacing: layout.verticalSpacing
    /*!
        \qmlproperty real Legend::maximumDelegateWidth
        The widest an entry's cell grows; ten grid units by default.
    */
    property real maximumDelegateWidth: legend._gridUnit * 10
    /*!
        \qmlproperty var Legend::formatValue
        A function of \c{(value, index)} returning the text of an entry's value; by default the
        value as it is.
    */
    property var formatValue: function(value, index) { return value }
    /*!
        \qmlproperty var Legend::maximumValueWidth
        A function of \c{(value, index)} returning the width an entry keeps for its value, so that
        changing values do not move the columns; -1 (the text's own width) by default.
    */
    property var maximumValueWidth: function(value, index) { return -1 }
    /*!
        \qmlproperty real Legend::preferredWidth
        \readonly
        The largest preferred width of the entries: the width a cell would like.
    */
    readonly property alias preferredWidth: layout.preferredWidth
    /*!
        \qmlproperty string Legend::nameRole
        The model's role of an entry's name; \c "name" by default.
    */
    property string nameRole: "name"
    /*!
        \qmlproperty string Legend::shortNameRole
        The model's role of an entry's short name; \c "shortName" by default.
    */
    property string shortNameRole: "shortName"
    /*!
        \qmlproperty string Legend::colorRole
        The model's role of an entry's colour; \c "color" by default. What is no valid colour shows
        white.
    */
    property string colorRole: "color"
    /*!
        \qmlproperty string Legend::valueRole
        The model's role of an entry's value; \c "value" by default.
    */
    property string valueRole: "value"
    /*!
        \qmlproperty string Legend::hiddenRole
        The model's role that says an entry's series is hidden; \c "hidden" by default.
    */
    property string hiddenRole: "hidden"
    // Clicking an entry, or Space on it, hides or shows its series (through the model's
    // toggle(), which a model of one's own may leave out).
    /*!
        \qmlproperty bool Legend::toggleEnabled
        Whether a click on an entry, or Space on it, hides or shows its series (through the model's
        \c toggle(), which a model of one's own may leave out); false by default. Hidden entries
        show dimmed.
    */
    property bool toggleEnabled: false
    /*!
        \qmlproperty bool Legend::highlightEnabled
        Whether hovering an entry sets \l highlightedIndex; false by default.
    */
    property bool highlightEnabled: false
    /*!
        \qmlproperty int Legend::highlightedIndex
        The row of the entry under the pointer while \l highlightEnabled, else -1; bind a chart's
        \c highlight to it.
    */
    property int highlightedIndex: -1
    // The scroll arrows in a column of their own at the right, so that they cover no entry.
    /*!
        \qmlproperty bool Legend::arrowsBeside
        Whether the scroll arrows have a column of their own at the right, so that they cover no
        entry; false by default.
    */
    property bool arrowsBeside: false
    // Each value right after its own name instead of at the far end of its cell.
    /*!
        \qmlproperty bool Legend::valueBesideName
        Whether each value shows right after its name rather than at the far end of its cell;
        false by default.
    */
    property bool valueBesideName: false

    readonly property real _iconSize: Theme.boundedSize(Theme.smallIconSize, 16, 128)
    readonly property real _gridUnit: Theme.boundedSize(Theme.gridUnit, 20, 200)
    readonly property real _spacing: Theme.boundedSize(Theme.smallSpacing, 5, 100)
    readonly property bool _scrolls: layout.implicitHeight > flickable.height + 0.5

    default property alias _children: layout.children

    // Gives the focus to entry index (scrolled into view); whether there is one.
    /*!
        \qmlmethod bool Legend::focusEntry(int index)
        Gives the keyboard focus to entry \a index, scrolled into view; returns whether there is
        such an entry to focus. The arrow keys then walk the entries, and Space toggles one
        where \l toggleEnabled is set.
    */
    function focusEntry(index) {
        const entry = index >= 0 ? repeater.itemAt(index) : null
        if (!entry || entry.focusPolicy === Qt.NoFocus)
            return false
        entry.forceActiveFocus(Qt.TabFocusReason)
        if (entry.y < flickable.contentY)
            flickable.contentY = entry.y
        else if (entry.y + entry.height > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(entry.y + entry.height - flickable.height, flickable.contentHeight - flickable.height)
        return true
    }

    /*!
        \qmlmethod void Legend::toggle(int index)
        Hides or shows the series of entry \a index, through the model's \c toggle() where it has
        one.
    */
    function toggle(index) {
        if (typeof repeater.model?.toggle === "function")
            repeater.model.toggle(index)
    }

    // Row values that are not text (numbers, null, undefined, objects) show as text or empty.
    function _textOf(value) {
        return value === undefined || value === null ? "" : String(value)
    }
    // Anything that is no valid colour (a missing role, an invalid colour, a number) is white.
    function _colorOf(value) {
        // Qt.lighter() by 1 reads a colour text as Qt does and is null for a text that is none.
        if (typeof value === "string")
            return Qt.lighter(value, 1.0) !== null ? value : "white"
        if (typeof value === "object" && value !== null && value.valid === true)
            return value
        return "white"
    }

    leftPadding: arrowsBeside && _scrolls && mirrored ? _iconSize + _spacing : 0
    rightPadding: arrowsBeside && _scrolls && !mirrored ? _iconSize + _spacing : 0
    topPadding: 0
    bottomPadding: 0
    implicitWidth: Math.max(implicitContentWidth, implicitBackgroundWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitContentHeight, implicitBackgroundHeight) + topPadding + bottomPadding

    contentItem: Flickable {
        id: flickable

        // The list of the entries for accessibility tools: on an item of its own, since Qt Quick
        // Controls 6.4 give a Control the role of its type whatever Accessible.role says.
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Legend")

        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentHeight: layout.implicitHeight
        implicitWidth: layout.implicitWidth
        implicitHeight: layout.implicitHeight
        // About one line per wheel step, also in a very low legend.
        maximumFlickVelocity: legend._gridUnit * 50

        LegendLayout {
            id: layout
            width: flickable.width
            horizontalSpacing: legend._spacing
            verticalSpacing: legend._spacing

            Repeater {
                id: repeater
                model: LegendModel {
                    chart: legend.chart
                }
                delegate: LegendDelegate {
                    id: entry

                    required property int index
                    required property var model
                    // Array and list models hand their row over as modelData.
                    property var itemData: entry.model.modelData !== undefined ? entry.model.modelData : entry.model

                    name: legend._textOf(itemData?.[legend.nameRole])
                    shortName: legend._textOf(itemData?.[legend.shortNameRole])
                    color: legend._colorOf(itemData?.[legend.colorRole])
                    value: legend._textOf(legend.formatValue(itemData?.[legend.valueRole] ?? "", index))
                    highlighted: legend.highlightEnabled && (hovered || activeFocus)
                    valueBesideName: legend.valueBesideName
                    hidden: itemData?.[legend.hiddenRole] === true
                    toggleEnabled: legend.toggleEnabled
                    onToggleRequested: legend.toggle(index)
                    maximumValueWidth: {
                        const width = legend.maximumValueWidth(entry.model["value"], index)
                        return width > 0 ? width : -1
                    }

                    LegendLayout.minimumWidth: minimumWidth
                    LegendLayout.preferredWidth: preferredWidth
                    LegendLayout.maximumWidth: Math.max(legend.maximumDelegateWidth, preferredWidth)

                    // The arrow keys move the focus along the entries, in their order.
                    Keys.onPressed: (event) => {
                        let step = 0
                        switch (event.key) {
                        case Qt.Key_Down: step = 1; break
                        case Qt.Key_Up: step = -1; break
                        case Qt.Key_Right: step = legend.mirrored ? -1 : 1; break
                        case Qt.Key_Left: step = legend.mirrored ? 1 : -1; break
                        default: return
                        }
                        // At either end the focus stays.
                        legend.focusEntry(index + step)
                        event.accepted = true
                    }

                    onHoveredChanged: _emphasise()
                    onActiveFocusChanged: _emphasise()
                    function _emphasise() {
                        if (!legend.highlightEnabled)
                            return
                        if (hovered || activeFocus)
                            legend.highlightedIndex = index
                        else if (legend.highlightedIndex === index)
                            legend.highlightedIndex = -1
                    }
                }
            }
        }

        // Scroll indicators: children of the flickable itself, so they do not scroll.
        Item {
            parent: legend.arrowsBeside ? legend : flickable
            x: legend.arrowsBeside && !legend.mirrored ? legend.width - width : 0
            y: 0
            width: legend.arrowsBeside ? legend._iconSize : flickable.width
            height: 1
            visible: flickable.contentY > 0

            ToolButton {
                objectName: "legendScrollUp"
                enabled: false
                padding: 0
                anchors.top: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                width: legend._iconSize
                height: legend._iconSize
                icon.name: "arrow-up-symbolic"
                // Shown when the platform's icon theme has no such icon.
                icon.source: Qt.resolvedUrl("icons/arrow-up-symbolic.png")
                // In the text colour, so that the arrow shows on a dark background too.
                icon.color: legend.palette.windowText
                icon.width: legend._iconSize
                icon.height: legend._iconSize
            }
        }

        Item {
            parent: legend.arrowsBeside ? legend : flickable
            x: legend.arrowsBeside && !legend.mirrored ? legend.width - width : 0
            y: (legend.arrowsBeside ? legend.height : flickable.height) - 1
            width: legend.arrowsBeside ? legend._iconSize : flickable.width
            height: 1
            visible: flickable.contentY + flickable.height < layout.height

            ToolButton {
                objectName: "legendScrollDown"
                enabled: false
                padding: 0
                anchors.bottom: parent.bottom
                anchors.horizontalCenter: parent.horizontalCenter
                width: legend._iconSize
                height: legend._iconSize
                icon.name: "arrow-down-symbolic"
                icon.source: Qt.resolvedUrl("icons/arrow-down-symbolic.png")
                icon.color: legend.palette.windowText
                icon.width: legend._iconSize
                icon.height: legend._iconSize
            }
        }
    }
}
