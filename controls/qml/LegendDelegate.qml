import QtQuick
import QtQuick.Layouts
import QtQuick.Controls
import org.orvik.plotvane as Charts
import org.orvik.plotvane.controls

// One legend entry: a colour indicator, the name and the right-aligned value.
/*!
    \qmltype LegendDelegate
    \inqmlmodule org.orvik.plotvane.controls
    \inherits Control
    \brief One legend entry: a colour indicator, the name and the value.
*/
Control {
    id: delegate

    /*!
        \qmlproperty string LegendDelegate::name
        The entry's name; empty by default.
    */
    property string name
    /*!
        \qmlproperty string LegendDelegate::shortName
        The name shown where \l name does not fit; empty by default.
    */
    property string shortName
    /*!
        \qmlproperty color LegendDelegate::color
        The colour of the indicator.
    */
    property color color
    /*!
        \qmlproperty string LegendDelegate::value
        The value's text, right-aligned at the far end; empty by default.
    */
    property string value
    /*!
        \qmlproperty real LegendDelegate::maximumValueWidth
        The width kept for the value; 0 (the text's own) by default.
    */
    property real maximumValueWidth: 0
    /*!
        \qmlproperty Component LegendDelegate::indicator
        The colour indicator; a bar of \l color by default.
    */
    property Component indicator: Rectangle {
        implicitWidth: Theme.boundedSize(Theme.cornerRadius, 5, 100)
        color: delegate.color
    }
    /*!
        \qmlproperty bool LegendDelegate::highlighted
        Whether the entry shows highlighted; false by default.
    */
    property bool highlighted: false
    // The value right after the name, in the secondary text colour, rather than right-aligned
    // at the far end, where it reads as the next entry's.
    /*!
        \qmlproperty bool LegendDelegate::valueBesideName
        The value right after the name, in the secondary text colour, rather than at the far end
        of the cell, where it reads as the next entry's; false by default.
    */
    property bool valueBesideName: false
    // The entry's series is hidden: the entry shows dimmed.
    /*!
        \qmlproperty bool LegendDelegate::hidden
        The entry's series is hidden: the entry shows dimmed. False by default.
    */
    property bool hidden: false
    // A click, or Space while the entry has focus, asks for its series to be hidden or shown.
    /*!
        \qmlproperty bool LegendDelegate::toggleEnabled
        Whether a click, or Space while the entry has focus, emits \l toggleRequested; false by
        default.
    */
    property bool toggleEnabled: false

    /*!
        \qmlsignal LegendDelegate::toggleRequested()
        Emitted when the entry is clicked, or Space is pressed on it, while \l toggleEnabled.
    */
    signal toggleRequested()

    /*!
        \qmlproperty real LegendDelegate::minimumWidth
        \readonly
        The narrowest the entry reads well: the indicator, the short name and the value.
    */
    readonly property real minimumWidth: row.minimumWidth
    /*!
        \qmlproperty real LegendDelegate::preferredWidth
        \readonly
        The width that shows the whole name and value.
    */
    readonly property real preferredWidth: row.preferredWidth

    hoverEnabled: true
    focusPolicy: toggleEnabled ? Qt.StrongFocus : Qt.NoFocus
    opacity: hidden ? 0.35 : 1.0
    leftPadding: 0
    rightPadding: Theme.boundedSize(Theme.cornerRadius, 5, 100)
    topPadding: 0
    bottomPadding: 0
    spacing: Theme.boundedSize(Theme.smallSpacing, 5, 100)

    // Not the implicit content width: that follows the delegate's own width and would make
    // the legend layout loop.
    implicitWidth: Math.max(row.preferredWidth, implicitBackgroundWidth) + leftPadding + rightPadding
    implicitHeight: Math.max(implicitContentHeight, implicitBackgroundHeight) + topPadding + bottomPadding

    contentItem: RowLayout {
        id: row

        property real actualValueWidth: delegate.maximumValueWidth > 0 ? delegate.maximumValueWidth
                                                                        : valueLabel.implicitWidth
        property real minimumValueWidth: delegate.width - indicatorLoader.width - delegate.spacing
        property real minimumWidth: indicatorLoader.width + actualValueWidth + delegate.spacing
        property real preferredWidth: Math.ceil(indicatorLoader.width) + Math.ceil(nameLabel.implicitWidth)
                                      + Math.ceil(actualValueWidth) + Math.ceil(2 * delegate.spacing)
                                      + delegate.leftPadding + delegate.rightPadding

        spacing: delegate.spacing

        Loader {
            id: indicatorLoader
            sourceComponent: delegate.indicator
            Layout.preferredWidth: item ? item.implicitWidth : 0
            Layout.fillHeight: true
        }

        Label {
            id: nameLabel
            // U+009C separates Qt's length variants: the short name shows when the name does not fit.
            text: delegate.shortName.length > 0 ? delegate.name + "\u009C" + delegate.shortName : delegate.name
            elide: Text.ElideRight
            font: delegate.font
            verticalAlignment: Text.AlignVCenter
            // Squeezed to nothing it shows nothing, while still taking part in the layout.
            opacity: width > 0 ? 1 : 0
            Layout.fillWidth: !delegate.valueBesideName
            Layout.maximumWidth: delegate.valueBesideName ? implicitWidth : Number.POSITIVE_INFINITY
            Layout.fillHeight: true
        }

        Label {
            id: valueLabel
            text: delegate.value
            elide: Text.ElideRight
            font: nameLabel.font
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: delegate.valueBesideName ? Text.AlignLeft : Text.AlignRight
            Binding on color {
                when: delegate.valueBesideName
                value: Theme.secondaryTextColor
            }
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: Math.min(row.actualValueWidth, row.minimumValueWidth)
        }
    }

    background: Rectangle {
        color: Qt.rgba(delegate.color.r, delegate.color.g, delegate.color.b, 0.25)
        border.width: 1
        border.color: delegate.color
        radius: Theme.boundedSize(Theme.cornerRadius, 5, 100)
        visible: delegate.highlighted
    }

    TapHandler {
        enabled: delegate.toggleEnabled
        onTapped: delegate.toggleRequested()
    }

    Keys.onSpacePressed: (event) => {
        event.accepted = delegate.toggleEnabled
        if (delegate.toggleEnabled)
            delegate.toggleRequested()
    }

    // A list entry whose check mark is its series shown. (Qt Quick Controls 6.4 give a Control
    // the role of its type whatever Accessible.role says: the list's entries read as clients.)
    Accessible.name: name
    Accessible.description: value
    Accessible.checkable: toggleEnabled
    Accessible.checked: !hidden
    Accessible.onToggleAction: if (toggleEnabled) toggleRequested()
    Accessible.onPressAction: if (toggleEnabled) toggleRequested()

    ToolTip.visible: hovered && (nameLabel.truncated || valueLabel.truncated)
    ToolTip.delay: Qt.styleHints.mousePressAndHoldInterval
    ToolTip.text: "%1: %2".arg(name).arg(value)
}
