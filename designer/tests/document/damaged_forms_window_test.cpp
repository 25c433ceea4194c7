// Damaged forms in the real main window, offscreen, with real message boxes that the test answers
// as a person would: no box opens while the window is being shown (its nested event loop would
// let Qt delete the widgets the show walks), the draw walk's errors come once afterwards, and the
// exit leaves nothing that draws on the freed engine context.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QtEndian>

#include "designer/core/shell/exit_sequence.h"
#include "designer/core/shell/window_layout.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/common/platform_bridge.h"
#include "designer/ui/common/qt_ports.h"
#include "designer/ui/shell/main_window.h"
#include "engine_forms.h"
#include "file_bytes.h"
#include "form_builder.h"
#include "linked_engine_api.h"
#include "modal_answerer.h"
#include "model/formfile.h"
#include "model/records.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// A form whose one data field record says valid 2: the draw walk reports it.
QString writeInvalidRecordForm() {
    rpt::model::FormBuilder b;
    b.addPage("P1");
    b.box(500, 500, 2000, 1000);
    const rpt::model::ObjectRef field = b.dataField(500, 2000, 3000, 400, "N", 1);
    const std::size_t at = static_cast<std::size_t>(field.index) * rpt::model::GetStructureSize(field.kind) +
                           offsetof(rpt::model::RecordHead, valid);
    b.page().records[static_cast<std::size_t>(field.kind)][at] = 2;
    const QString path = testRoot() + QStringLiteral("/damaged/invalid_record.tfm");
    QDir().mkpath(testRoot() + QStringLiteral("/damaged"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    const auto bytes = b.bytes();
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// The corpus invoice with page 1's grid count raised from 1 to 3.
QString writeGridCountForm() {
    QFile in(QString::fromLatin1(RPT_SOURCE_DIR) + QStringLiteral("/fuzz/corpus/formfile_engine/invoice_801.tfm"));
    if (!in.open(QIODevice::ReadOnly)) return {};
    QByteArray bytes = in.readAll();
    const auto le32 = [&bytes](qsizetype at) {
        return at + 4 <= bytes.size() ? qFromLittleEndian<qint32>(bytes.constData() + at) : -1;
    };
    const qsizetype gridCount = qsizetype{le32(offsetof(rpt::model::FormHeader, dataStart))} +
                                le32(rpt::model::kHeaderSize801) + 4 * rpt::model::kKindGrid;
    if (le32(gridCount) != 1) return {};
    qToLittleEndian<qint32>(3, bytes.data() + gridCount);
    const QString path = testRoot() + QStringLiteral("/damaged/grid_count_3.tfm");
    QDir().mkpath(testRoot() + QStringLiteral("/damaged"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) return {};
    return path;
}

// The window as the start-up makes it: the engine ready, the form opened while the window is
// hidden, then the window shown.
class DamagedFormWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(engine));
        resetWindowTestState(s);
        Ports p = ports.ports();
        p.messages = &boxes;
        p.timers = &timers;
        answerer.onBox = [this](const QMessageBox& box) {
            if (inShow) openedDuringShow << box.text();
        };
        window = std::make_unique<ui::MainWindow>(engine, s, p, tools);
        window->resize(1024, 720);
    }
    void TearDown() override {
        window.reset();
        engine.release();
    }
    // Opens the form hidden and shows the window; true when the form opened.
    bool openThenShow(const QString& path) {
        const bool opened = window->openForm(path);
        inShow = true;
        window->show();
        inShow = false;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(100);
        return opened;
    }

    LinkedEngineApi engine;
    DesignerState s;
    ToolRegistry tools;
    FakePorts ports;
    ui::QtMessages boxes;
    ui::QtTimers timers;
    ui::PlatformBridge bridge{boxes, ports.help};
    bool inShow = false;
    QStringList openedDuringShow;  // texts of the boxes that opened while the window was being shown
    ModalAnswerer answerer;
    std::unique_ptr<ui::MainWindow> window;
};

TEST_F(DamagedFormWindow, DrawErrorsAreShownOnceAfterTheShowNotInsideIt) {
    const QString path = writeInvalidRecordForm();
    ASSERT_FALSE(path.isEmpty());
    const QByteArray before = fileBytes(path);
    ASSERT_TRUE(openThenShow(path));
    EXPECT_TRUE(openedDuringShow.isEmpty()) << openedDuringShow.join(u'|').toStdString();
    ASSERT_EQ(answerer.boxes.size(), 1) << answerer.boxes.join(u'|').toStdString();
    EXPECT_TRUE(answerer.boxes[0].startsWith(QStringLiteral("Draw Error: DATA"))) << answerer.boxes[0].toStdString();
    // Redraws of the same damage do not bring the box back.
    window->resize(900, 700);
    QTest::qWait(100);
    EXPECT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(fileBytes(path), before);  // opening never changes the file
}

// A layout pass still pending when the window closes must not run on the freed context: the exit
// stops the timers before it releases the engine.
TEST_F(DamagedFormWindow, TheExitStopsThePendingLayoutPassBeforeTheContextGoes) {
    const QString path = writeGridCountForm();
    ASSERT_FALSE(path.isEmpty());
    openThenShow(path);
    window->resize(1000, 700);  // arms the deferred layout pass
    ASSERT_TRUE(timers.isActive(kFormResizeTimer));
    ExitServices exit;
    exit.engine = &engine;
    exit.timers = &timers;
    std::int32_t cancel = 0;
    s.g_lngModified = 0;
    FormUnload(s, exit, cancel);
    ASSERT_EQ(cancel, 0);
    EXPECT_FALSE(timers.isActive(kFormResizeTimer));
    QTest::qWait(kFormResizeDelayMs * 5);  // a pass left pending would run here
    window->resize(900, 650);             // and a resize after the exit draws nothing
    QTest::qWait(kFormResizeDelayMs * 5);
}

}  // namespace
