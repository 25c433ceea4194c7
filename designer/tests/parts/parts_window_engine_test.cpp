// The parts library window offscreen on the real engine, 15 twips a pixel: the grid and its
// scrolling, the Edit commands and their refusals, the thumbnails drawn by the window's own context
// through a private slot, and a part's road from the main document through a parts file into a new
// document that prints.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include "designer/core/parts/parts_file.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_ports.h"
#include "designer/ui/parts/parts_window.h"
#include "designer/ui/shell/main_window.h"
#include "engine_forms.h"
#include "linked_engine_api.h"
#include "platform/gdi.h"
#include "platform/services.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

namespace {

std::string clipboard() { return rpt::platform::services().clipboardText().value_or(std::string("<none>")); }

// Pixels of the image that are not white.
int inkIn(const QImage& image, const QRect& area) {
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ++ink;
    return ink;
}

class PartsWindowThroughEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(startA4Engine(document));
        // The fonts the main window enumerates at start-up, through its measuring surface.
        surface.fill(Qt::white);
        surfaceDc = rpt::platform::gdi::createImageDC(&surface, 96);
        ASSERT_EQ(document.putVbInfo(screenVbInfo(surfaceDc, 64, 64)), 0);
        std::int32_t count = 0, total = 0;
        ASSERT_EQ(document.getEnumFonts(count, total), 0);
        ASSERT_GT(count, 0);
        s.g_lngEngineHandle = document.handle();
        s.g_lngCurPage = 1;
        openWindow();
    }
    void TearDown() override {
        window.reset();
        document.release();
        rpt::platform::gdi::deleteDC(surfaceDc);
    }
    void openWindow() {
        window = std::make_unique<PartsWindow>(parts, PartsWindowServices{s, document, fakes.ports(), &panels, nullptr});
        ASSERT_TRUE(window->loaded());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        resizeClient(300, 273);  // 3 columns and 2 rows of thumbnails
    }
    // The client area (below the menu bar) to the size in pixels.
    void resizeClient(int width, int height) {
        window->resize(width, height + window->menuBar()->height());
        QApplication::processEvents();
        ASSERT_EQ(window->centralWidget()->size(), QSize(width, height + window->menuBar()->height() - window->menuBar()->height()));
    }
    // The thumbnail takes the focus anew, as a click gives it.
    void focusThumbnail(int i) {
        window->thumbnail(i)->clearFocus();
        window->thumbnail(i)->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(window->current(), i);
    }
    // A group of a box and a text on the document's page, selected and copied as the main window
    // copies it.
    void copyGroupFromDocument() {
        DesignerState made;
        made.g_lngSelX = {1440, 1440, 2880, 1440};
        BoxInfo box{};
        ASSERT_EQ(GetBoxInfo(made, box), AttributeResult::Ok);
        ASSERT_EQ(document.boxPut(box, made.g_udtEffectInfo), 0);
        made.g_lngSelX = {1600, 1700, 2400, 600};
        made.g_lngTextAttr.FontSize = 120;
        TextInfo text{};
        ASSERT_EQ(GetTextInfo(made, text), AttributeResult::Ok);
        ASSERT_EQ(document.textPut(text, made.g_udtEffectInfo, QStringLiteral("部品テキスト")), 0);
        std::int32_t kind = 0;
        ASSERT_GE(document.objectsSelectAll(kind), 0);
        ASSERT_GE(document.objectsGroup(1), 0);
        ASSERT_GE(document.objectsSelectAll(kind), 0);
        ASSERT_EQ(document.objectsCopy(), 0);
    }

    DesignerState s;
    QImage surface{64, 64, QImage::Format_RGB32};
    std::int32_t surfaceDc = 0;
    LinkedEngineApi document;
    FakePorts fakes;
    CallLog log;
    FakeSidePanelServices panels{log};
    PartsState parts;
    std::unique_ptr<PartsWindow> window;
};

TEST_F(PartsWindowThroughEngine, TheGridScrollsByRowsOfSlots) {
    for (int i = 0; i < 11; ++i) window->insertSlot();
    for (int i = 0; i < 12; ++i) parts.table.g_strPartsCaption[static_cast<std::size_t>(i)] = QStringLiteral("s%1").arg(i);
    resizeClient(300, 273);
    EXPECT_EQ(window->grid().columns, 3);
    EXPECT_EQ(window->grid().rows, 2);
    ASSERT_TRUE(window->scrollBar()->isVisible());
    EXPECT_EQ(window->scrollBar()->maximum(), 2);
    for (const int value : {1, 2}) {
        window->scrollBar()->setValue(value);
        EXPECT_EQ(window->topSlot(), 3 * value);
        ASSERT_EQ(window->shownCount(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(window->captionBox(i)->toPlainText(), QStringLiteral("s%1").arg(3 * value + i));
    }
    // The third thumbnail of the second row: left 2 × 1335 + 120, top 1650 + 120 twips.
    EXPECT_EQ(window->thumbnail(5)->pos(), QPoint((2 * 1335 + 120) / 15, (1650 + 120) / 15));
    EXPECT_EQ(window->captionBox(5)->pos(), window->thumbnail(5)->pos() + QPoint(0, window->thumbnail(5)->height() + 1));

    resizeClient(400, 600);  // every slot fits: the bar is hidden and cannot scroll
    EXPECT_FALSE(window->scrollBar()->isVisible());
    window->scrollBar()->setValue(1);
    EXPECT_EQ(window->topSlot(), 0);
    resizeClient(300, 100);  // too low for a row
    EXPECT_EQ(window->shownCount(), 0);
    EXPECT_FALSE(window->thumbnail(0)->isVisible());
    EXPECT_EQ(window->scrollBar()->maximum(), 4);
    resizeClient(60, 273);   // narrower than a thumbnail
    EXPECT_EQ(window->grid().columns, 1);
    EXPECT_EQ(window->shownCount(), 2);
}

TEST_F(PartsWindowThroughEngine, PasteChecksTheClipboardAndDrawsThePartCentred) {
    window->insertSlot();
    EXPECT_EQ(window->current(), 0);  // Insert focuses thumbnail 0
    parts.table.g_strPartsCaption[0] = QStringLiteral("kept");
    // No slot is chosen after a resize, though the thumbnail keeps the keyboard.
    resizeClient(310, 273);
    EXPECT_TRUE(window->thumbnail(0)->hasFocus());
    window->paste();
    window->cut();
    ASSERT_EQ(fakes.messages.shown.size(), 2u);
    EXPECT_EQ(fakes.messages.shown[0].text, QStringLiteral("貼り付け先を指定して下さい。"));
    EXPECT_EQ(fakes.messages.shown[1].text, QStringLiteral("削除するパーツを選択して下さい。"));

    focusThumbnail(0);
    for (const char* bad : {"23015,0,0,1,2,3\r\n1,0\r\n", "23015,0,0,1,x,3,4\r\n1,0\r\n", "23015,0,0,1,2,3,4\r\n",
                            "plain words"}) {
        ASSERT_TRUE(rpt::platform::services().setClipboardText(bad));
        window->paste();
    }
    EXPECT_EQ(fakes.beep.count, 4);
    EXPECT_TRUE(parts.table.g_strPartsClip[0].isEmpty());
    EXPECT_EQ(parts.table.g_lngPartsModified, 1);  // the Insert

    copyGroupFromDocument();
    const std::string copied = clipboard();
    window->paste();
    EXPECT_EQ(fakes.beep.count, 4);
    const QByteArray& stored = parts.table.g_strPartsClip[0];
    ASSERT_TRUE(stored.startsWith("23015,0,0,1440,1440,2880,1440\r\n"));
    EXPECT_EQ(stored.mid(stored.indexOf('\n') + 1), QByteArray::fromStdString(copied.substr(copied.find('\n') + 1)));
    EXPECT_EQ(parts.table.g_strPartsLineCount[0], QByteArray::number(stored.count('\n') - 1));
    EXPECT_EQ(parts.table.g_strPartsCaption[0], QStringLiteral("kept"));
    // The box, 2880 × 1440 twips in a 1215 × 1095 thumbnail: zoom min(34, 61) = 34, so 979 × 490
    // twips centred at 118, 302: its left edge near pixel 8, its top near pixel 20.
    const QImage& image = window->thumbnail(0)->image();
    EXPECT_GT(inkIn(image, QRect(7, 19, 3, 30)), 0) << "left edge";
    EXPECT_EQ(inkIn(image, QRect(0, 0, 6, image.height())), 0) << "left of the box";
    EXPECT_EQ(inkIn(image, QRect(0, 0, image.width(), 18)), 0) << "above the box";
    EXPECT_GT(inkIn(image, QRect(20, 20, 40, 30)), 0) << "the text inside";

    // A zero-width part is stored but stays white.
    focusThumbnail(1);
    ASSERT_TRUE(rpt::platform::services().setClipboardText("23015,0,0,100,100,0,300\r\n1,0,0"));
    window->paste();
    EXPECT_EQ(parts.table.g_strPartsLineCount[1], "1");  // the line without CR LF counts
    EXPECT_EQ(inkIn(window->thumbnail(1)->image(), window->thumbnail(1)->rect()), 0);
}

TEST_F(PartsWindowThroughEngine, RedrawsLeaveTheSystemClipboardAloneAndCopyDeleteInsertFollowTheSlots) {
    copyGroupFromDocument();
    focusThumbnail(0);
    window->paste();
    const QByteArray part = parts.table.g_strPartsClip[0];
    ASSERT_FALSE(part.isEmpty());
    // What the user copies elsewhere survives every redraw of the parts.
    ASSERT_TRUE(rpt::platform::services().setClipboardText("sentinel"));
    window->insertSlot();
    EXPECT_EQ(window->current(), 0);  // the focus on thumbnail 0
    EXPECT_EQ(parts.table.g_lngPartsCount, 2);
    resizeClient(300, 273);
    window->scrollBar()->setValue(0);
    EXPECT_EQ(clipboard(), "sentinel");
    EXPECT_GT(inkIn(window->thumbnail(0)->image(), window->thumbnail(0)->rect()), 0);  // drawn again

    // Copy puts the part there and marks the library modified: closing asks.
    focusThumbnail(0);
    parts.table.g_lngPartsModified = 0;
    window->copy();
    EXPECT_EQ(clipboard(), part.toStdString());
    fakes.messages.answers = {MessageAnswer::No};
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(fakes.messages.shown.back().text, parts::kUnsavedText);

    // Delete empties the slot in place, leaves the clipboard, and a Copy after it empties it.
    focusThumbnail(0);
    fakes.messages.answers = {MessageAnswer::Yes};
    window->cut();
    EXPECT_EQ(parts.table.g_lngPartsCount, 2);
    EXPECT_TRUE(parts.table.isEmptySlot(0));
    EXPECT_EQ(inkIn(window->thumbnail(0)->image(), window->thumbnail(0)->rect()), 0);
    EXPECT_EQ(clipboard(), part.toStdString());
    window->copy();
    EXPECT_EQ(clipboard(), "");
}

TEST_F(PartsWindowThroughEngine, APartTravelsThroughAFileIntoANewDocumentThatPrints) {
    copyGroupFromDocument();
    focusThumbnail(0);
    window->paste();
    QTest::keyClicks(window->captionBox(0), QStringLiteral("box"));
    EXPECT_EQ(parts.table.g_strPartsCaption[0], QStringLiteral("box"));
    const QString file = QDir(testRoot()).filePath(QStringLiteral("road.tpt"));
    fakes.fileDialog.answer = file;
    window->library().mnuFileSave_Click();
    EXPECT_EQ(window->fileLabel()->text(), file);
    EXPECT_EQ(s.g_strLastParts[0], file);
    EXPECT_EQ(window->recentActions()[0]->text(), file);
    window->close();
    ASSERT_FALSE(window->isVisible());

    // Reopened: one empty slot and no file, then the file.
    openWindow();
    EXPECT_EQ(parts.table.g_lngPartsCount, 1);
    EXPECT_TRUE(parts.table.isEmptySlot(0));
    EXPECT_TRUE(window->fileLabel()->text().isEmpty());
    fakes.fileDialog.answer = file;
    window->library().mnuFileOpen_Click();
    ASSERT_EQ(parts.table.g_lngPartsCount, 1);
    EXPECT_EQ(window->captionBox(0)->toPlainText(), QStringLiteral("box"));
    EXPECT_GT(inkIn(window->thumbnail(0)->image(), window->thumbnail(0)->rect()), 0);

    // Copied from the window and pasted into a new document by the main window's paste.
    focusThumbnail(0);
    window->copy();
    LinkedEngineApi fresh;
    ASSERT_TRUE(startA4Engine(fresh));
    std::int32_t kind = 0;
    ASSERT_GT(fresh.objectsPaste(1, 0, kind), 0);
    const QString form = QDir(testRoot()).filePath(QStringLiteral("parts_road.tfm"));
    ASSERT_EQ(fresh.formFileWrite(form), 0);
    fresh.release();
    const std::string pdf = testRootStd() + "/parts_road.pdf";
    const print_road::Printed printed = print_road::printForm(RPT_RPTC_PATH, form.toStdString(), pdf, testRootStd());
    ASSERT_TRUE(printed.ok) << printed.error;
    EXPECT_PDF_VALID(pdf);
    EXPECT_NE(QString::fromStdString(print_road::pdfText(pdf, 1)).remove(QLatin1Char(' ')).indexOf(QStringLiteral("部品テキスト")), -1)
        << print_road::pdfText(pdf, 1);
}

// The main window's command shows the one parts window, beside it and without an owner; leaving
// form design closes it.
TEST_F(PartsWindowThroughEngine, TheMainWindowsCommandShowsTheWindowAndTheModeSwitchClosesIt) {
    window.reset();
    ToolRegistry tools;
    FakePorts mainPorts;
    ui::MainWindow main(document, s, mainPorts.ports(), tools);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const auto partsWindows = [] {
        QList<PartsWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PartsWindow*>(w); p && p->isVisible()) found << p;
        return found;
    };
    tools.userClick(QStringLiteral("ID_DispParts"));
    ASSERT_EQ(partsWindows().size(), 1);
    PartsWindow* shown = partsWindows().front();
    EXPECT_EQ(shown->parentWidget(), nullptr);
    EXPECT_TRUE(shown->loaded());
    EXPECT_NE(shown->partsEngineHandle(), document.handle());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("パーツ"));
    tools.userClick(QStringLiteral("ID_DispParts"));
    EXPECT_EQ(partsWindows(), QList<PartsWindow*>{shown});
    EXPECT_TRUE(main.dialogs().open(kPartsUnloadName));
    QApplication::processEvents();
    EXPECT_TRUE(partsWindows().isEmpty());
}

}  // namespace
