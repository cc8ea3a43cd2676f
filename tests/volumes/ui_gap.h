// How long the window stopped answering: the longest the user-interface thread went without
// delivering the tick of a 10 ms timer, as the list's benchmark measures it, or spent in one
// call of the program made on it (meanwhile the window may repaint, but it takes no input).
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>

namespace volumes_test {

// The most the window may stop answering while a volume does not.
inline constexpr double kMostUiStallMs = 100;

class UiGapMeter {
public:
    static constexpr int kTickMs = 10;

    UiGapMeter() {
        clock_.start();
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start(kTickMs);
    }

    // Runs the program's `call`, which takes no input while it runs.
    template <typename Call>
    void During(Call call) {
        QElapsedTimer took;
        took.start();
        call();
        worst_ = std::max(worst_, took.nsecsElapsed());
    }

    // The worst gap between ticks so far, the one still open included, in milliseconds.
    double WorstMs() const {
        const qint64 open = clock_.nsecsElapsed() - last_;
        return static_cast<double>(std::max(worst_, open)) / 1e6;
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

}  // namespace volumes_test
