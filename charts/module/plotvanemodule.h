#pragma once

// Generated into libPlotvane by Qt's tooling; the QML engine runs it on the first import.
void qml_register_types_org_orvik_plotvane();

namespace Plotvane {

// Call once in main() of an application that links libPlotvane and uses it only from QML:
// the reference keeps the linker (--as-needed) from dropping the library, whose types and
// resources then reach `import org.orvik.plotvane` without the engine plug-in.
inline void registerQmlModule()
{
    void (*volatile const registration)() = &qml_register_types_org_orvik_plotvane;
    static_cast<void>(registration);
}

} // namespace Plotvane
