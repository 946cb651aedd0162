import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// A chart's legend: one entry per row of its model, in columns that fill the width, scrolling
// vertically when the entries need more height than there is.
Control {
    id: legend

    property Charts.Chart chart: null
    property alias delegate: repeater.delegate
    property alias model: repeater.model
    property alias horizontalSpacing: layout.horizontalSpacing
    property alias verticalSpacing: layout.verticalSpacing
    property real maximumDelegateWidth: legend._gridUnit * 10
    property var formatValue: function(value, index) { return value }
    property var maximumValueWidth: function(value, index) { return -1 }
    readonly property alias preferredWidth: layout.preferredWidth
    property string nameRole: "name"
    property string shortNameRole: "shortName"
    property string colorRole: "color"
    property string valueRole: "value"
    property string hiddenRole: "hidden"
    // Clicking an entry, or Space on it, hides or shows its series (through the model's
    // toggle(), which a model of one's own may leave out).
    property bool toggleEnabled: false
    property bool highlightEnabled: false
    property int highlightedIndex: -1
    // The scroll arrows in a column of their own at the right, so that they cover no entry.
    property bool arrowsBeside: false
    // Each value right after its own name instead of at the far end of its cell.
    property bool valueBesideName: false

    readonly property real _iconSize: Theme.boundedSize(Theme.smallIconSize, 16, 128)
    readonly property real _gridUnit: Theme.boundedSize(Theme.gridUnit, 20, 200)
    readonly property real _spacing: Theme.boundedSize(Theme.smallSpacing, 5, 100)
    readonly property bool _scrolls: layout.implicitHeight > flickable.height + 0.5

    default property alias _children: layout.children

    // Gives the focus to entry index (scrolled into view); whether there is one.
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
