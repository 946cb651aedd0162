#pragma once

#include "plotvanecontrolsglobal.h"

// Classes behind the public API (the grid's node) are exported only from a build with tests,
// whose tests reach them through the PlotvaneControlsInternals target; any other build keeps
// them inside the library.
#if defined(PLOTVANECONTROLS_EXPORT_INTERNALS)
#  define PLOTVANECONTROLS_AUTOTEST_EXPORT PLOTVANECONTROLS_EXPORT
#else
#  define PLOTVANECONTROLS_AUTOTEST_EXPORT
#endif
