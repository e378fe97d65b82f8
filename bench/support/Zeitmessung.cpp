#include "support/Zeitmessung.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace kx::bench {

double medianMs(int runs, const std::function<void()>& work, const std::function<void()>& tidy)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        tidy();
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

} // namespace kx::bench
