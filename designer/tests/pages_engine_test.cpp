// Field names and pages through the real engine: names proposed and ordered on a page with
// fields, the page and section commands on the engine's page table, and a form made through the
// commands, saved, listed and printed page by page.
#include <gtest/gtest.h>

#include "designer/core/ansi_text.h"
#include "designer/core/designer_state.h"
#include "designer/core/drawing_attributes.h"
#include "designer/core/field_names.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "linked_engine_api.h"
#include "engine_forms.h"
#include "test_paths.h"

using namespace rpt::designer;

namespace {

// Each test gets its own engine with an A4 form. A failed ASSERT in SetUp skips the test body but
// not TearDown, so release() also runs when create() did not succeed.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(engine.create(), 0);
        GlobalInfo global;
        global.workFile = testRoot() + QStringLiteral("/pages.work");
        global.tempFile = testRoot() + QStringLiteral("/pages.temp");
        ASSERT_EQ(engine.putGlbInfo(global), 0);
        ASSERT_EQ(engine.putFormInfo(a4Info(QString())), 0);
        ResetV7Attributes(state);
        ports.messages = &messages;
        ports.cursor = &cursor;
        ports.clipboard = &clipboard;
    }
    void TearDown() override { engine.release(); }

    static FormInfo a4Info(const QString& key) { return a4FormInfo(key); }
    // A data field of the name on the current page.
    void putField(const QString& name, std::int32_t y = 1440) {
        // The ASSERTs end only this helper; the test itself goes on with the failure recorded. Of
        // the position a caller can change y alone, and the test gives each field a different one.
        state.g_intFieldKind = 1;
        state.g_lngSelX = {1440, y, 2880, 400};
        DataInfo r{};
        ASSERT_EQ(GetDataInfo(state, r), AttributeResult::Ok);
        // The name is the first of the tab-separated parts.
        ASSERT_EQ(engine.dataPut(r, state.g_udtEffectInfo, name + QStringLiteral("\t\t\t\t0\t")), 0);
    }
    // A text object on the current page.
    void putText(const QString& text) {
        state.g_lngSelX = {1440, 2880, 6000, 600};
        state.g_lngTextAttr.FontSize = 200;
        TextInfo r{};
        ASSERT_EQ(GetTextInfo(state, r), AttributeResult::Ok);
        ASSERT_EQ(engine.textPut(r, state.g_udtEffectInfo, text), 0);
    }

    LinkedEngineApi engine;
    DesignerState state;
    FakeNeighbours fakes;
    RecordingMessages messages;
    RecordingCursor cursor;
    FakeClipboard clipboard;
    // Holds pointers to the recorders above, so those must outlive it; declared last, it is
    // destroyed first.
    Ports ports;
};

}  // namespace

TEST_F(EngineFixture, FieldNamesAreProposedUniqueAndOrderedByTheEngine) {
    FieldNames f(state, engine, ports, fakes.neighbours());
    EXPECT_EQ(f.MakeNewFieldName(20), QStringLiteral("TEXT"));
    f.GetFieldInfo();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kNoFieldsForInfo);

    putField(QStringLiteral("TEXT_3"));
    putField(QStringLiteral("CUST01"), 2880);
    putField(QStringLiteral("金額"), 4320);
    // The proposal counts on from the last name and passes over names on the page: TEXT_2 leads to
    // TEXT_3, which is taken, so TEXT_4 comes out. CUST00 below keeps its two digits and gives
    // CUST02.
    state.g_strLastFieldNames[20] = QStringLiteral("TEXT_2");
    EXPECT_EQ(f.MakeNewFieldName(20), QStringLiteral("TEXT_4"));
    state.g_strLastFieldNames[20] = QStringLiteral("CUST00");
    EXPECT_EQ(f.MakeNewFieldName(20), QStringLiteral("CUST02"));  // CUST01 is on the page
    EXPECT_EQ(f.MakeNewFieldName(5), QString());

    f.ChangeFieldOrder(0);
    ASSERT_EQ(f.fieldOrder().ListField, (QList<QByteArray>{"TEXT_3", "CUST01", *toCp932Lossless(QStringLiteral("金額"))}));
    // Moves the third name to the front of the list. SetSortedFieldNames hands that order on, and
    // the second ChangeFieldOrder loads the list again, so the check covers the round trip.
    f.fieldOrder().ListField.move(2, 0);
    f.SetSortedFieldNames();
    f.ChangeFieldOrder(0);
    EXPECT_EQ(f.fieldOrder().ListField, (QList<QByteArray>{*toCp932Lossless(QStringLiteral("金額")), "TEXT_3", "CUST01"}));

    f.GetFieldInfo();
    // One call in all: neither ChangeFieldOrder nor the first GetFieldInfo, which found no fields
    // and showed a message, logged anything.
    ASSERT_EQ(fakes.log.calls.size(), 1);
    EXPECT_TRUE(fakes.log.calls[0].startsWith(QStringLiteral("showFieldInfo(")));
    EXPECT_TRUE(fakes.log.calls[0].contains(QStringLiteral("TEXT\t金額"))) << fakes.log.calls[0].toStdString();
    EXPECT_TRUE(fakes.log.calls[0].contains(QStringLiteral("TEXT\tCUST01")));
    EXPECT_EQ(messages.shown.size(), 1u);
}
