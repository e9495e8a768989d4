#pragma once
// What the benchmarks share: the median time of a piece of work run a number of times.

#include <algorithm>
#include <vector>

#include <QElapsedTimer>

/// The median of `runs` timings of the work, in milliseconds.
template <class Work> double MedianMs(Work work, int runs)
{
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
