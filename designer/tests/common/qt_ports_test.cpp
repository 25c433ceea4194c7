// The Qt implementations of the ports, offscreen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>

#include "designer/fakes/fake_ports.h"
#include "designer/ui/common/qt_ports.h"
#include "designer/ui/shell/desktop_setup.h"
#include "platform/gdi.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;
using namespace rpt::designer::ui;

// Drives the ports' Qt classes against real widgets, timers, clipboard, cursors and printers. A
// modal dialog blocks its caller, so the tests queue a zero-delay timer first; it fires inside the
// dialog's own event loop, finds the active modal widget, inspects it and closes it, and the
// blocked call then returns the answer to check. Application-wide state, such as the override
// cursor, translators, default locale and registered PDF printer, outlives a single object, so the
// tests that change it also check or restore it.
TEST(QtPorts, FileDialogFiltersBecomeQtNameFilters) {
    // Labels and patterns alternate between the bars, and a semicolon between patterns becomes a
    // space. The label is kept whole, so a pattern already written in it shows up twice.
    EXPECT_EQ(qtNameFilters(QStringLiteral("帳票ファイル (*.tfm)|*.tfm|すべて|*.*;*.txt")),
              QStringLiteral("帳票ファイル (*.tfm) (*.tfm);;すべて (*.* *.txt)"));
    // A label with no pattern after it makes no filter at all.
    EXPECT_EQ(qtNameFilters(QStringLiteral("only a label")), QString());
}

TEST(QtPorts, FileDialogStartsInTheFolderOfItsLastChoiceUnlessGivenOne) {
    const QString folder = testRoot() + QStringLiteral("/dialog_folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/form.tfm");
    // The file has to exist, because an open dialog does not accept the name of a missing one.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QtFileDialog dialogs;
    FileDialogRequest request{QStringLiteral("フォームファイルを開く"), QStringLiteral("ﾌｫｰﾑ(*.tfm)|*.tfm"),
                              QStringLiteral("tfm"), folder, QString(), false};
    QString title, startFolder;
    // Queued before openFile, which does not return until the dialog closes. Without this callback
    // the test would hang there.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        title = d->windowTitle();
        d->selectFile(file);
        // QFileDialog declares accept as protected, while QDialog has it public. Calling through
        // the base pointer compiles and still runs the override.
        static_cast<QDialog*>(d)->accept();  // the file dialog's own accept checks the name
    });
    EXPECT_EQ(dialogs.openFile(request), std::optional<QString>(file));
    EXPECT_EQ(title, QStringLiteral("フォームファイルを開く"));

    // With no folder in the request, the port falls back on the one where the last file was
    // chosen. The save dialog is asked this time, so the memory is shared between opening and
    // saving.
    request.initialFolder.clear();
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        startFolder = d->directory().absolutePath();
        d->reject();
    });
    // A rejected dialog gives no value rather than an empty path.
    EXPECT_EQ(dialogs.saveFile(request), std::nullopt);
    EXPECT_EQ(startFolder, QDir(folder).absolutePath());
}

TEST(QtPorts, MessageBoxTitleIconButtonsAndAnswer) {
    QtMessages messages;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Clicking No tells the answer apart from Yes and Cancel, so a box that merely returned its
    // default or its escape button would be noticed.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        icon = box->icon();
        box->button(QMessageBox::No)->click();
    });
    const MessageAnswer answer = messages.show(
        {QStringLiteral("保存しますか"), kMessageTitle, MessageIcon::Exclamation, MessageButtons::YesNoCancel});
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(title, kMessageTitle);
    // Qt has no exclamation icon by that name; the request's Exclamation appears as Warning.
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(QtPorts, OneShotTimersFireOnceAndCanBeStoppedOrRearmed) {
    QtTimers timers;
    int first = 0, second = 0, stopped = 0;
    // Timers are known by name, so a second start under the same name replaces the delay and the
    // callback of the first.
    timers.start(QStringLiteral("TimFormResize"), 30, [&] { ++first; });
    timers.start(QStringLiteral("TimFormResize"), 1, [&] { ++second; });  // re-armed: only the new tick runs
    timers.start(QStringLiteral("timEditMode"), 1, [&] { ++stopped; });
    timers.stop(QStringLiteral("timEditMode"));
    // No event loop has run since the start, so even a 1 ms timer cannot have fired yet.
    EXPECT_TRUE(timers.isActive(QStringLiteral("TimFormResize")));
    // The wait outlasts the first timer's 30 ms, so a tick that survived the re-arming would be
    // counted in first.
    QTest::qWait(80);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_FALSE(timers.isActive(QStringLiteral("TimFormResize")));
}

TEST(QtPorts, ClipboardKeepsShiftJisBesideUnicode) {
    QtClipboard clipboard;
    ASSERT_TRUE(clipboard.setText(QStringLiteral("ページ1\tページ2")));
    // The literals are split before the digits because a hex escape takes in every hex digit that
    // follows; \x57 and 1 written together would be read as one escape.
    EXPECT_EQ(rpt::platform::services().clipboardText(), std::string("\x83\x79\x81\x5b\x83\x57" "1\t\x83\x79\x81\x5b\x83\x57" "2"));
    EXPECT_EQ(clipboard.text(), QStringLiteral("ページ1\tページ2"));
    // A text with no Shift-JIS form goes as Unicode only and comes back whole.
    ASSERT_TRUE(clipboard.setText(QStringLiteral("a😀b")));
    EXPECT_EQ(clipboard.text(), QStringLiteral("a😀b"));
    // Code page 932 bytes go byte for byte, those that are not CP932 too.
    const QByteArray bytes("1\t\x85\x40\xFF\x83\x79\r\n");
    // setText starts from Unicode and converts, while setAnsiText takes bytes that are already
    // encoded. The 0xFF here would not survive a round trip through Unicode, so equality shows
    // that no conversion happened.
    ASSERT_TRUE(clipboard.setAnsiText(bytes));
    EXPECT_EQ(rpt::platform::services().clipboardText(), bytes.toStdString());
}

TEST(QtPorts, HelpNamesAMissingPageAndRefusesPathsOutOfItsFolder) {
    RecordingMessages messages;
    const QString folder = testRoot() + QStringLiteral("/help");
    QtHelp help(folder, messages);
    // A missing page gives false and exactly one message, which names the full path that was
    // looked for.
    EXPECT_FALSE(help.showTopic(QStringLiteral("TAMBER_REPORTの概要.htm")));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(folder + QStringLiteral("/TAMBER_REPORTの概要.htm")));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Exclamation);
    // Both a path that climbs out with .. and an absolute one give an empty result, so no file
    // outside the help folder is named.
    EXPECT_EQ(help.pagePath(QStringLiteral("../../etc/passwd")), QString());
    EXPECT_EQ(help.pagePath(QStringLiteral("/etc/passwd")), QString());
    EXPECT_EQ(help.pagePath(QStringLiteral("a.htm")), folder + QStringLiteral("/a.htm"));
    // A place on the page after "#" names no file of its own.
    EXPECT_EQ(help.pagePath(QStringLiteral("図形プロパティの設定.htm#４．角丸めタブ")),
              folder + QStringLiteral("/図形プロパティの設定.htm"));
    // With nothing before the # there is no page name left, so the result is empty.
    EXPECT_EQ(help.pagePath(QStringLiteral("#x")), QString());
}

TEST(QtPorts, CursorScreenAndPointerShapes) {
    {
        // The inner scope ends the port's life before the last cursor check, which needs its
        // destructor to have run.
        QtCursor cursor;
        cursor.setPointer(PointerShape::Hourglass);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        cursor.setPointer(PointerShape::SizeWE);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeHorCursor);
        cursor.setPointer(PointerShape::Default);
        // Qt keeps override cursors on a stack. Two shapes were set before this and one Default
        // clears them, so each change must replace the port's entry instead of pushing another.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The picks' pointers are images of their own, each with its hot spot where it acts.
        cursor.setPointer(PointerShape::Scissors);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
        EXPECT_FALSE(QApplication::overrideCursor()->pixmap().isNull());
        const QPoint scissorsHotSpot = QApplication::overrideCursor()->hotSpot();
        cursor.setPointer(PointerShape::Magnifier);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BitmapCursor);
        // Differing hot spots show that the two pointers are not the same image with the same
        // acting point, which the shape alone cannot tell, as both report BitmapCursor.
        EXPECT_NE(QApplication::overrideCursor()->hotSpot(), scissorsHotSpot);
        EXPECT_EQ(cursor.pointer(), PointerShape::Magnifier);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // given back when the port goes
    const ScreenMetrics screen = QtScreen().metrics();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);
    // The metrics are in twips, so the width must be a whole number of pixels: 1280 pixels at 15
    // twips each would be 19200.
    EXPECT_EQ(screen.width % screen.twipsPerPixelX, 0);
}

TEST(QtPorts, PrinterReportsPaperCodeSizeOrientationScaleAndQuality) {
    // Sizes are millimetres / 25.4 × 1440: A4 is 210 mm wide, which gives 11905.5 and is listed as
    // 11906. Landscape swaps the sides, so A3 lists its 420 mm side, 23811 twips, as the width. A
    // size without a code of its own is reported as 256, and the width and height then carry the
    // real measure.
    struct Case {
        const char* what;
        QPageSize size;
        QPageLayout::Orientation orientation;
        std::int32_t code, orient, widthTwips, heightTwips;
    } cases[] = {
        {"A4 portrait", QPageSize(QPageSize::A4), QPageLayout::Portrait, 9, 1, 11906, 16838},
        {"A3 landscape", QPageSize(QPageSize::A3), QPageLayout::Landscape, 8, 2, 23811, 16838},
        {"JIS B5", QPageSize(QPageSize::JisB5), QPageLayout::Portrait, 13, 1, 10318, 14570},
        {"letter", QPageSize(QPageSize::Letter), QPageLayout::Portrait, 1, 1, 12240, 15840},
        {"a size of the user's own", QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
         QPageLayout::Portrait, 256, 1, 5669, 8504},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPrinter printer(QPrinter::HighResolution);
        // PDF output lets the printer be set up without a device, so the cases do not depend on
        // the machine's printers.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(testRoot() + QStringLiteral("/printer.pdf"));
        ASSERT_TRUE(printer.setPageSize(c.size));
        ASSERT_TRUE(printer.setPageOrientation(c.orientation));
        // Copies and colour are moved off their usual values, so that the checks below cannot pass
        // on defaults alone.
        printer.setCopyCount(2);
        printer.setColorMode(QPrinter::GrayScale);
        const PrinterInfo info = describePrinter(printer);
        EXPECT_EQ(info.paperSize, c.code);
        EXPECT_EQ(info.orientation, c.orient);
        ASSERT_TRUE(info.pageWidthTwips && info.pageHeightTwips);
        // One twip of tolerance covers the rounding between Qt's page units and twips.
        EXPECT_NEAR(*info.pageWidthTwips, c.widthTwips, 1);
        EXPECT_NEAR(*info.pageHeightTwips, c.heightTwips, 1);
        EXPECT_EQ(info.scale, 100);
        EXPECT_EQ(info.printQuality, printer.resolution());
        EXPECT_GE(printer.resolution(), 300);
        EXPECT_EQ(info.copies, 2);
        EXPECT_EQ(info.colorMode, 1);
        EXPECT_EQ(info.duplex, 1);
        ASSERT_TRUE(info.twipsPerPixelX);
        // The resolution comes back whole from the twips per pixel (600 dpi is 2.4 twips a pixel).
        EXPECT_EQ(std::lround(1440.0 / *info.twipsPerPixelX), printer.resolution());
    }
}

// With Qt's Japanese translations loaded, the message boxes' standard buttons and the file dialog
// speak Japanese, and the detail view's columns are as wide as their contents. The application is
// given back its language afterwards.
TEST(QtPorts, StandardDialogsSpeakJapaneseWithQtsTranslations) {
    // A QLocale built without arguments copies the default in force, so it has to be taken before
    // the translations are loaded.
    const QLocale before;
    ASSERT_TRUE(loadJapaneseQtTranslations(*qApp)) << "qt6-translations-l10n is not installed";
    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The texts are read while the box is open; its buttons are gone once show returns.
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            buttons << box->button(b)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(QtMessages().show({QStringLiteral("保存しますか"), kMessageTitle, MessageIcon::None,
                                 MessageButtons::YesNoCancel}),
              MessageAnswer::Cancel);
    ASSERT_EQ(buttons.size(), 3);
    // Only the beginning is compared, because Qt's translations may add an accelerator such as
    // (&Y) after the word.
    EXPECT_TRUE(buttons[0].startsWith(QStringLiteral("はい"))) << buttons[0].toStdString();
    EXPECT_TRUE(buttons[1].startsWith(QStringLiteral("いいえ"))) << buttons[1].toStdString();
    EXPECT_TRUE(buttons[2].startsWith(QStringLiteral("キャンセル"))) << buttons[2].toStdString();

    const QString folder = testRoot() + QStringLiteral("/japanese_dialog");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + QStringLiteral("/請求書のフォーム.tfm"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QString fileNameLabel;
    std::vector<std::pair<int, int>> columns;  // width shown, width the contents need
    // Failed assertions inside the callback return from the lambda only, so the size check on
    // columns further down also catches a callback that ended early.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        // These are the object names inside Qt's own file dialog, so finding them also depends on
        // the port not using the platform's native dialog.
        if (auto* label = d->findChild<QLabel*>(QStringLiteral("fileNameLabel"))) fileNameLabel = label->text();
        auto* view = d->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        // The detail view, once the folder is read.
        d->setViewMode(QFileDialog::Detail);
        // The file system model reads the folder in the background, so the rows arrive later. The
        // macro keeps the event loop turning until one appears or 5 seconds have passed.
        QTRY_VERIFY_WITH_TIMEOUT(view->model()->rowCount(view->rootIndex()) > 0, 5000);
        // Lets pending events, such as layout and resizing, run before the widths are measured.
        QApplication::processEvents();
        // Column 0, the file name, is left out; the three after it are compared with the width
        // their contents ask for. The cast to QAbstractItemView is needed because QTreeView makes
        // sizeHintForColumn protected.
        for (int column = 1; column < view->header()->count(); ++column)
            if (!view->header()->isSectionHidden(column))
                columns.emplace_back(view->header()->sectionSize(column),
                                     static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column));
        d->reject();
    });
    QtFileDialog dialogs;
    EXPECT_EQ(dialogs.openFile({QStringLiteral("開く"), QStringLiteral("ﾌｫｰﾑ(*.tfm)|*.tfm"), QStringLiteral("tfm"),
                                folder, QString(), false}),
              std::nullopt);
    EXPECT_TRUE(fileNameLabel.contains(QStringLiteral("ファイル名"))) << fileNameLabel.toStdString();
    ASSERT_EQ(columns.size(), 3u);
    for (const auto& [shown, needed] : columns) EXPECT_GE(shown, needed);

    // The translators are found as children of the application. findChildren returns a list of its
    // own, so deleting them does not disturb the loop. Later tests then see the untranslated texts
    // again.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QLocale::setDefault(before);
}

// On a machine without a printer the designer's default printer is "PDF": it reports its page and
// resolution like any printer, and a job asks for its file in a save dialog and writes a PDF there.
TEST(QtPorts, WithoutASystemPrinterAPdfPrinterIsTheDefault) {
    // An installed printer would take the place of the PDF default, so the test only makes sense
    // without one.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    namespace printing = rpt::platform::printing;
    FakeFileDialog files;
    // The fake stands in for the save dialog that a PDF job opens, and each request it receives is
    // kept in files.saved.
    ASSERT_TRUE(offerPdfPrinterWhenNoneIsInstalled(files));
    const QtPrinter printer;
    EXPECT_EQ(printer.defaultPrinterName(), std::optional<QString>(kPdfPrinterName));
    const std::optional<PrinterInfo> info = printer.current();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->name, kPdfPrinterName);
    EXPECT_EQ(info->paperSize, 9);
    EXPECT_EQ(info->printQuality, kPdfPrinterDpi);

    printing::PrinterSettings a5;
    // The fields mask names the members that are filled in here, paper size and orientation.
    a5.fields = printing::kSetPaperSize | printing::kSetOrientation;
    a5.paperSize = printing::kPaperA5;
    a5.orientation = 1;
    const rpt::platform::gdi::Handle dc = printing::createPrinterDC("PDF", a5);
    ASSERT_NE(dc, 0);
    // The fake has no answer yet, which counts as cancelling. The device context survives the
    // refusal, and the next startDoc succeeds on the same one.
    EXPECT_LE(printing::startDoc(dc, "invoice"), 0);  // the save dialog cancelled: no job
    const QString pdf = testRoot() + QStringLiteral("/pdf_printer.pdf");
    files.answer = pdf;
    ASSERT_GT(printing::startDoc(dc, "invoice"), 0);
    // The calls nest: document, page, end of page, end of document. The file is examined only
    // after endDoc has finished it.
    EXPECT_EQ(rpt::platform::gdi::startPage(dc), 1);
    EXPECT_EQ(rpt::platform::gdi::endPage(dc), 1);
    EXPECT_EQ(printing::endDoc(dc), 1);
    rpt::platform::gdi::deleteDC(dc);
    // The cancelled attempt asked for a file too, so the successful one is at index 1. The
    // proposed name is the document's name with .pdf added.
    ASSERT_EQ(files.saved.size(), 2u);
    EXPECT_EQ(files.saved[1].fileName, QStringLiteral("invoice.pdf"));
    EXPECT_EQ(files.saved[1].title, kPdfFileDialogTitle);
    EXPECT_PDF_VALID(pdf.toStdString());
    const auto [width, height] = pdfPageSizePoints(pdf.toStdString());
    // PDF points are 1/72 inch: 148 / 25.4 × 72 = 419.5 and 210 / 25.4 × 72 = 595.3. The A5
    // settings, not the A4 default, must have reached the page.
    EXPECT_NEAR(width, 419.5, 1.0);  // A5, 148 x 210 mm
    EXPECT_NEAR(height, 595.3, 1.0);
    // The fake dialog is local to this test, so the chooser is cleared before it goes out of
    // scope, and the printer is withdrawn so that later tests do not find it.
    printing::setPdfFileChooser({});
    printing::unregisterPdfPrinter("PDF");
}
