pragma Singleton
import QtQuick

// Sizes and colours of the controls: the toolkit's when LanyxTheme loads, else built-in ones.
QtObject {
    id: theme

    // LanyxTheme.qml is compiled first and handed to the loader only when it is ready: a
    // loader given the file directly would print the failed toolkit import at every start
    // of every application that lacks the toolkit. A toolkit that is there but fails to
    // load is still reported.
    property Loader lanyxThemeLoader: Loader {
        sourceComponent: {
            const component = Qt.createComponent(Qt.resolvedUrl("LanyxTheme.qml"), Component.PreferSynchronous, theme)
            if (component.status === Component.Ready)
                return component
            const errors = component.errorString()
            if (!/module "org\.orvik\.lanyx" is not installed/.test(errors))
                console.warn(errors)
            return null
        }
    }

    property real gridUnit: lanyxThemeLoader.item?.gridUnit ?? 20
    property real smallSpacing: lanyxThemeLoader.item?.smallSpacing ?? 5
    property real largeSpacing: lanyxThemeLoader.item?.largeSpacing ?? 10
    property real cornerRadius: lanyxThemeLoader.item?.cornerRadius ?? 5
    property real smallIconSize: lanyxThemeLoader.item?.smallIconSize ?? 16
    property color highlightColor: lanyxThemeLoader.item?.highlightColor ?? "blue"
    property color backgroundColor: lanyxThemeLoader.item?.backgroundColor ?? "white"
}
