import QtQuick
import org.orvik.lanyx as Lanyx

// The toolkit's units and view colours under the names Theme reads.
/*!
    \qmltype LanyxTheme
    \inqmlmodule org.orvik.plotvane.controls
    \brief The \c org.orvik.lanyx toolkit's units and colours under the names Theme reads.

    Theme loads it when the toolkit is installed; an application need not use it itself.
*/
QtObject {
    Lanyx.Theme.colorSet: Lanyx.Theme.View

    /*!
        \qmlproperty real LanyxTheme::gridUnit
        The toolkit's grid unit.
    */
    property real gridUnit: Lanyx.Units.gridUnit
    /*!
        \qmlproperty real LanyxTheme::smallSpacing
        The toolkit's small spacing.
    */
    property real smallSpacing: Lanyx.Units.smallSpacing
    /*!
        \qmlproperty real LanyxTheme::largeSpacing
        The toolkit's large spacing.
    */
    property real largeSpacing: Lanyx.Units.largeSpacing
    /*!
        \qmlproperty real LanyxTheme::cornerRadius
        The toolkit's corner radius.
    */
    property real cornerRadius: Lanyx.Units.cornerRadius
    /*!
        \qmlproperty real LanyxTheme::smallIconSize
        The toolkit's small icon size.
    */
    property real smallIconSize: Lanyx.Units.iconSizes.small
    /*!
        \qmlproperty color LanyxTheme::highlightColor
        The toolkit's highlight colour.
    */
    property color highlightColor: Lanyx.Theme.highlightColor
    /*!
        \qmlproperty color LanyxTheme::backgroundColor
        The toolkit's background colour.
    */
    property color backgroundColor: Lanyx.Theme.backgroundColor
}
