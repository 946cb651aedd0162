/*
 * Exports symbols while the controls library is built, imports them elsewhere.
 */
#pragma once

#include <QtCore/qglobal.h>

#if defined(PLOTVANECONTROLS_LIBRARY)
#  define PLOTVANECONTROLS_EXPORT Q_DECL_EXPORT
#else
#  define PLOTVANECONTROLS_EXPORT Q_DECL_IMPORT
#endif
