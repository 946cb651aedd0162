#pragma once

#include "plotvaneglobal.h"

// Classes behind the public API (scene-graph nodes, materials, shaders) are exported only from
// a build with tests, whose tests reach them through the PlotvaneInternals target; any other
// build keeps them inside the library.
#if defined(PLOTVANE_EXPORT_INTERNALS)
#  define PLOTVANE_AUTOTEST_EXPORT PLOTVANE_EXPORT
#else
#  define PLOTVANE_AUTOTEST_EXPORT
#endif
