// Work split into bands of rows shared among the global thread pool's free threads.
#pragma once

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>

namespace rpt::platform {

// Jobs over at least this many pixels are worth splitting, as Qt splits its own large fills.
inline constexpr long long kParallelPixels = 1 << 18;
inline constexpr int kMinBandRows = 32;

// How many bands a job of `pixels` pixels over `rows` rows is split into: 1 below kParallelPixels,
// else up to one per pool thread (at most 16), each at least kMinBandRows rows.
inline int bandCount(long long pixels, int rows) {
    if (pixels < kParallelPixels) return 1;
    return std::clamp(std::min(QThreadPool::globalInstance()->maxThreadCount(), rows / kMinBandRows), 1, 16);
}

// Runs band(i) for i = 0..count-1: from band 1 on on the shared thread pool while it has a free
// thread, the others here; returns when all have run. Bands never wait on each other, so a busy
// pool only makes more of the job run here.
template <typename Band>
void runBands(int count, const Band& band) {
    QSemaphore done;
    int started = 0;
    for (int i = 1; i < count; ++i) {
        if (QThreadPool::globalInstance()->tryStart([&band, &done, i] {
                band(i);
                done.release();
            }))
            ++started;
        else
            band(i);
    }
    band(0);
    done.acquire(started);
}

// Runs rows(first, count) over `rows` rows in `bands` bands of near-equal size.
template <typename Rows>
void runRowBands(int rows, int bands, const Rows& run) {
    if (bands <= 1) {
        run(0, rows);
        return;
    }
    runBands(bands, [&](int i) {
        const int first = static_cast<int>(static_cast<long long>(rows) * i / bands);
        run(first, static_cast<int>(static_cast<long long>(rows) * (i + 1) / bands) - first);
    });
}

}  // namespace rpt::platform
