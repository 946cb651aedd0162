#pragma once

#include <plotvanemodule.h>

// Generated into libPlotvaneControls by Qt's tooling; the QML engine runs it on the first import.
void qml_register_types_org_orvik_plotvane_controls();

namespace Plotvane {

// Call once in main() of an application that links libPlotvaneControls and uses it only from
// QML: keeps both libraries linked, so `import org.orvik.plotvane.controls` needs no plug-in.
inline void registerControlsQmlModule()
{
    registerQmlModule();
    void (*volatile const registration)() = &qml_register_types_org_orvik_plotvane_controls;
    static_cast<void>(registration);
}

} // namespace Plotvane
