// The neighbours' small window-free operations, and the fakes' one ordered log across neighbours.
#include <gtest/gtest.h>

#include <limits>

#include "designer/fakes/fake_neighbours.h"

using namespace rpt::designer;

// Runs tables of inputs through two free helpers, then calls four ports of one FakeNeighbours and
// reads back what they recorded. The ports append to the same log, so a single list comparison
// checks the call order across them as well as the arguments.
TEST(Neighbours, NormalizeRectAndGetDirName) {
    // The last row has a width whose magnitude does not fit in 32 bits. The left edge still moves
    // to the minimum, and the width stops at the maximum, 2147483647.
    struct { std::int32_t x, y, w, h, nx, ny, nw, nh; } cases[] = {
        {100, 200, 50, 60, 100, 200, 50, 60},
        {100, 200, -50, -60, 50, 140, 50, 60},
        {0, 0, -1, 0, -1, 0, 1, 0},
        {0, 0, std::numeric_limits<std::int32_t>::min(), 5, std::numeric_limits<std::int32_t>::min(), 0,
         std::numeric_limits<std::int32_t>::max(), 5},
    };
    for (const auto& c : cases) {
        std::int32_t x = c.x, y = c.y, w = c.w, h = c.h;
        NormalizeRect(x, y, w, h);
        EXPECT_EQ((std::array{x, y, w, h}), (std::array{c.nx, c.ny, c.nw, c.nh}));
    }
    // A path without a slash comes back unchanged, and a file in the root keeps the slash as its
    // folder.
    struct { const char* path; const char* folder; } dirs[] = {
        {"/forms/a.tfm", "/forms"}, {"/home/u/帳票/a.tfm", "/home/u/帳票"}, {"/a.tfm", "/"},
        {"a.tfm", "a.tfm"},         {"", ""},                               {"forms/a.tfm", "forms"},
    };
    for (const auto& d : dirs) EXPECT_EQ(GetDirName(QString::fromUtf8(d.path)), QString::fromUtf8(d.folder)) << d.path;
}

TEST(Neighbours, FakesShareOneOrderedLogAndAnswerAsScripted) {
    FakeNeighbours fakes;
    Neighbours n = fakes.neighbours();
    // Scripts the answer of the next call, which is logged all the same.
    fakes.canvas.commitAnswer = false;
    EXPECT_FALSE(n.canvas->CommitTextInput());
    n.panels->EnableEditTools(-1);
    n.canvas->m_subSpltShow(QStringLiteral("明細"), 2, 1440);
    n.documentDialogs->showPaperInfo(true, 1);
    n.toolWindows->unloadParts();
    EXPECT_EQ(fakes.log.calls, (QStringList{QStringLiteral("CommitTextInput()"), QStringLiteral("EnableEditTools(-1)"),
                                           QStringLiteral("m_subSpltShow(明細, 2, 1440)"),
                                           QStringLiteral("showPaperInfo(true, 1)"), QStringLiteral("unloadParts()")}));
}
