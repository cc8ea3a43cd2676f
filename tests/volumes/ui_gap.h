// How long the window stopped answering: the longest the user-interface thread went without
// delivering the tick of a 10 ms timer, as the benchmarks measure it, or spent in one
// call of the program made on it (meanwhile the window may repaint, but it takes no input).
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <string>

#include "support/stall_meter.h"

namespace volumes_test {

// The most the window may stop answering while a volume does not.
inline constexpr double kMostUiStallMs = 100;

class UiGapMeter {
public:
    // Runs the program's `call`, which takes no input while it runs.
    template <typename Call>
    void During(Call call) {
        QElapsedTimer took;
        took.start();
        call();
        worstCall_ = std::max(worstCall_, took.nsecsElapsed());
    }

    // The worst gap between ticks so far, the one still open included, or the longest call,
    // in milliseconds.
    double WorstMs() const {
        return std::max(ticks_.WorstGapMs(), static_cast<double>(worstCall_) / 1e6);
    }

    // Says what was seen, so that a run's output gives the longest stall of each scenario.
    double Report(const std::string& scenario) const {
        const double worst = WorstMs();
        // In the C locale's digits whatever the program's locale.
        std::printf("[ stall    ] %s: longest UI stall %s ms\n", scenario.c_str(),
                    QString::number(worst, 'f', 1).toUtf8().constData());
        return worst;
    }

private:
    testing_support::StallMeter ticks_;
    qint64 worstCall_ = 0;
};

}  // namespace volumes_test
