/*
 * Exports marked classes while building the library and imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(PLOTVANE_LIBRARY)
#  define PLOTVANE_EXPORT Q_DECL_EXPORT
#else
#  define PLOTVANE_EXPORT Q_DECL_IMPORT
#endif
