/*
 * Hands position and size to the host, which creates the window.
 */
#include "quickcontender.h"

QuickContender::QuickContender(QPoint position, QSize size)
    : m_host(position, size)
{
}
