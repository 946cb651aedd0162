#pragma once

#include "chart.h"
#include "xychart.h"

#include <functional>
#include <type_traits>

// A concrete Chart or XYChart for tests. Each onDataChanged() is recorded with the value
// sources it saw, and it reads every source as the real charts do, so a dangling entry shows
// up at once (a crash, or a report in the sanitizer build). Over an XYChart it recomputes the
// computed range, as the bar and line charts do.
template<typename Base>
class CountingChart : public Base
{
    static_assert(std::is_base_of_v<Plotvane::Chart, Base>);

public:
    using Base::Base;

    int dataChangedCalls() const { return int(m_seenSources.size()); }
    // The value sources at each call, oldest first.
    QList<QList<Plotvane::ChartDataSource *>> seenSources() const { return m_seenSources; }
    // Runs at the end of each onDataChanged(), e.g. to note the call in a SignalRecorder.
    void setOnDataChanged(std::function<void()> hook) { m_hook = std::move(hook); }

protected:
    void onDataChanged() override
    {
        const QList<Plotvane::ChartDataSource *> sources = this->valueSources();
        m_seenSources.append(sources);
        for (Plotvane::ChartDataSource *source : sources) {
            for (int i = 0; i < source->itemCount(); ++i)
                source->item(i);
        }
        if constexpr (std::is_base_of_v<Plotvane::XYChart, Base>)
            this->updateComputedRange();
        if (m_hook)
            m_hook();
    }

private:
    QList<QList<Plotvane::ChartDataSource *>> m_seenSources;
    std::function<void()> m_hook;
};
