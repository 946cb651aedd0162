import QtQuick
import org.orvik.lanyx as Lanyx

// The toolkit's units and view colours under the names Theme reads.
QtObject {
    Lanyx.Theme.colorSet: Lanyx.Theme.View

    property real gridUnit: Lanyx.Units.gridUnit
    property real smallSpacing: Lanyx.Units.smallSpacing
    property real largeSpacing: Lanyx.Units.largeSpacing
    property real cornerRadius: Lanyx.Units.cornerRadius
    property real smallIconSize: Lanyx.Units.iconSizes.small
    property color highlightColor: Lanyx.Theme.highlightColor
    property color backgroundColor: Lanyx.Theme.backgroundColor
}
