import QtQuick
import org.orvik.plotvane.controls

// A page for the ready-made controls: a card in the theme's background colour on a backdrop
// that suits it, every colour from Theme, so the same page shows in a light and a dark theme.
Rectangle {
    id: page

    default property alias content: card.data
    color: Theme.dark ? "#1e1f24" : "#e9ebef"
    palette.windowText: Theme.textColor
    palette.text: Theme.textColor
    palette.buttonText: Theme.textColor
    // The legend's scroll arrows are disabled buttons.
    palette.disabled.buttonText: Theme.secondaryTextColor
    palette.disabled.windowText: Theme.secondaryTextColor

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.margins: 24
        radius: Theme.cornerRadius
        color: Theme.backgroundColor
        border.color: Theme.minorGridColor
    }
}
