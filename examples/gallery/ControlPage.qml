import QtQuick
import org.orvik.plotvane.controls

// A page for the ready-made controls: a card in the theme's background colour on a backdrop
// that suits it, with text colours to match, so the same page shows in a light and a dark theme.
Rectangle {
    id: page

    default property alias content: card.data
    readonly property bool dark: Theme.backgroundColor.hslLightness < 0.5
    readonly property color textColor: dark ? "#c9ccd4" : "#30323a"
    readonly property color mutedTextColor: dark ? "#8b8f9a" : "#70737c"
    // The controls' own light grey in the light theme, a darker one in the dark theme.
    readonly property color gridColor: dark ? "#3d4049" : Qt.rgba(0.8, 0.8, 0.8, 1.0)

    color: dark ? "#1e1f24" : "#e9ebef"
    palette.windowText: textColor
    palette.text: textColor
    palette.buttonText: textColor
    // The legend's scroll arrows are disabled buttons.
    palette.disabled.buttonText: mutedTextColor
    palette.disabled.windowText: mutedTextColor

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: 24
        radius: Theme.cornerRadius
        color: Theme.backgroundColor
        border.color: page.dark ? "#34363e" : "#d5d8de"
    }
}
