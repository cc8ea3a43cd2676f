// The longest the user-interface thread went without delivering the tick of a 10 ms timer:
// how long the window stopped answering. Shared by the benchmarks and the tests.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace testing_support {

class StallMeter {
public:
    static constexpr int kTickMs = 10;

    StallMeter() {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(kTickMs);
    }

    // The worst gap between ticks so far, the one still open included, in milliseconds.
    double WorstGapMs() const {
        const qint64 open = clock_.nsecsElapsed() - last_;
        return static_cast<double>(std::max(worst_, open)) / 1e6;
    }

private:
    void Tick() {
        const qint64 now = clock_.nsecsElapsed();
        worst_ = std::max(worst_, now - last_);
        last_ = now;
    }

    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};

}  // namespace testing_support
