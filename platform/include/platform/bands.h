// Work split into bands of rows shared among the global thread pool's free threads.
#pragma once

#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <memory>

namespace rpt::platform {

// Jobs over at least this many pixels are worth splitting, as Qt splits its own large fills.
inline constexpr long long kParallelPixels = 1 << 18;
inline constexpr int kMinBandRows = 32;

// How many threads a job of `pixels` pixels over `rows` rows is shared among: 1 below
// kParallelPixels, else up to one per pool thread (at most 16), each with at least kMinBandRows rows.
inline int bandCount(long long pixels, int rows) {
    if (pixels < kParallelPixels) return 1;
    return std::clamp(std::min(QThreadPool::globalInstance()->maxThreadCount(), rows / kMinBandRows), 1, 16);
}

namespace detail {

// The pieces of one job. Pool threads hold a share of it, so one that wakes after the job is done
// finds no piece left and touches nothing of the caller's.
struct SharedPieces {
    int count = 0;
    std::atomic<int> next{0}, done{0};
    std::atomic<int> helpersLeft{0};  // pool threads still to be asked
    void (*run)(const void* job, int piece) = nullptr;
    const void* job = nullptr;

    // Asks up to two more pool threads to help while pieces are left; each asks two more as it
    // starts, so waking the helpers spreads over them as a tree instead of delaying this thread's
    // own pieces by one wake-up per helper.
    static void askHelpers(const std::shared_ptr<SharedPieces>& self) {
        for (int i = 0; i < 2; ++i) {
            if (self->next.load() >= self->count || self->helpersLeft.fetch_sub(1) <= 0) return;
            QThreadPool::globalInstance()->tryStart([self] {
                askHelpers(self);
                self->takePieces();
            });
        }
    }

    // Runs pieces until none is left to take.
    void takePieces() {
        for (int i; (i = next.fetch_add(1)) < count;) {
            run(job, i);
            if (done.fetch_add(1) + 1 == count) done.notify_all();
        }
    }
};

}  // namespace detail

// Runs piece(i) for i = 0..count-1, each exactly once, on this thread and on up to `helpers` of
// the shared pool's free threads; returns when all have run. Threads take the pieces in turn, so
// no piece waits for a thread to wake up: a busy pool or a late thread only leaves more of the
// job to the threads already at it.
template <typename Piece>
void runPieces(int count, int helpers, const Piece& piece) {
    if (count <= 0) return;
    helpers = std::min(helpers, count - 1);
    if (helpers <= 0) {
        for (int i = 0; i < count; ++i) piece(i);
        return;
    }
    auto shared = std::make_shared<detail::SharedPieces>();
    shared->count = count;
    shared->job = &piece;
    shared->run = [](const void* job, int i) { (*static_cast<const Piece*>(job))(i); };
    shared->helpersLeft = helpers;
    detail::SharedPieces::askHelpers(shared);
    shared->takePieces();
    // Pieces other threads took may still be running.
    for (int seen; (seen = shared->done.load()) < count;) shared->done.wait(seen);
}

// Runs rows(first, count) over `rows` rows shared among `bands` threads (this one and the pool's
// free ones), in pieces of about a quarter of a band so that threads that start late or run slow
// leave their rows to the others.
template <typename Rows>
void runRowBands(int rows, int bands, const Rows& run) {
    if (bands <= 1) {
        run(0, rows);
        return;
    }
    const int pieceRows = std::max(kMinBandRows / 2, rows / (bands * 4));
    const int pieces = (rows + pieceRows - 1) / pieceRows;
    runPieces(pieces, bands - 1, [&](int i) {
        const int first = i * pieceRows;
        run(first, std::min(pieceRows, rows - first));
    });
}

}  // namespace rpt::platform
