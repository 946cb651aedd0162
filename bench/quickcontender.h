#pragma once

#include "contender.h"
#include "quickhost.h"

// A contender whose chart is a QML scene in a Qt Quick window of its own: the window's
// pictures and frames are the same for every such contender.
class QuickContender : public Contender
{
public:
    QuickContender(QPoint position, QSize size);

    QImage picture() override { return m_host.grab(); }
    QImage settledPicture() override { return m_host.settledGrab(); }
    void presentOnce() override
    {
        m_host.engine()->collectGarbage();
        m_host.frame();
    }

    QuickHost &host() { return m_host; }
    const QuickHost &host() const { return m_host; }

private:
    QuickHost m_host;
};
