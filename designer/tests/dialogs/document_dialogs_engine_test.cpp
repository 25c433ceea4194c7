// The file information, password and new-form dialogs on the real engine: a new form of each kind,
// its information and password saved in the header, a protected form opened through the password
// dialog, and a section form printed by the runtime with its name and its line-break lists.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <deque>
#include <fstream>
#include <sstream>

#include <QDir>
#include <QFile>
#include <QImage>

#include "designer/core/common/ansi_text.h"
#include "designer/core/dialogs/file_info_dialog.h"
#include "designer/core/dialogs/new_file_dialog.h"
#include "designer/core/dialogs/password_dialogs.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/field_names.h"
#include "designer/core/document/file_commands.h"
#include "designer/core/document/form_files.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"
#include "designer/core/state/drawing_attributes.h"
#include "designer/fakes/fake_neighbours.h"
#include "designer/fakes/fake_page_views.h"
#include "designer/fakes/fake_ports.h"
#include "designer/fakes/fake_shell.h"
#include "designer/fakes/fake_status_display.h"
#include "designer/ui/engine/image_contexts.h"
#include "linked_engine_api.h"
#include "model/formfile.h"
#include "print_road.h"
#include "test_paths.h"
#include "tool_check.h"

using namespace rpt::designer;

namespace {

// The document dialogs as their models run them, with the user's answers scripted: the passwords
// typed into frmPassword one after the other, then read-only or ｷｬﾝｾﾙ; the kind of a new form.
class ModelDocumentDialogs final : public DocumentDialogServices {
public:
    // The state, the engine and the message port are kept by reference and must outlive this
    // object; the new-form services are copied.
    ModelDocumentDialogs(DesignerState& s, EngineApi& engine, MessagesPort& messages, const NewFileServices& newFile)
        : s_(s), engine_(engine), messages_(messages), newFile_(newFile) {}
    void showFileInfo() override {}
    void showPassNew() override {}
    // Plays one showing of the password dialog. Each typed text is tried in turn until one is
    // accepted, which ends the dialog at once; when the texts run out, readOnlyAtLast decides
    // between opening read-only and cancelling. With no texts at all the last step comes straight
    // away.
    void showPassword() override {
        PasswordDialog dialog(s_, engine_, &messages_);
        dialog.load();
        while (!typed.empty()) {
            // A copy, since pop_front destroys the element that front() refers to.
            const QString text = typed.front();
            typed.pop_front();
            if (dialog.ok(text)) return;
        }
        if (readOnlyAtLast) dialog.openReadOnly();
        else dialog.cancel();
    }
    // Goes through the same steps as a user: load, choose the kind, OK. No view has to be closed
    // afterwards, so the callback is left empty.
    void showNewFile() override {
        NewFileDialog dialog(s_, engine_, newFile_);
        dialog.load();
        dialog.selectKind(kind);
        dialog.ok({});
    }
    void showOptionForm() override {}
    void showPaperInfo(bool, std::int32_t) override {}

    std::deque<QString> typed;
    bool readOnlyAtLast = false;
    NewFormKind kind = NewFormKind::PageForm;

private:
    DesignerState& s_;
    EngineApi& engine_;
    MessagesPort& messages_;
    NewFileServices newFile_;
};

// Joins the real engine and the real document classes with fakes for the windows around them. A
// command run here passes through the dialogs' models into the state, from there into the engine,
// and on saving into a file that the tests read back.
class DocumentDialogsThroughEngine : public ::testing::Test {
protected:
    // The directory is made first because the work files lie in it. A failed ASSERT here keeps the
    // test's body from running, so the tests can rely on a valid engine handle.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dir()));
        InitGlobalDefaults(s, {});
        s.g_lngEngineHandle = engine.create();
        ASSERT_GT(s.g_lngEngineHandle, 0);
        s.g_strWorkFiles = {path(QStringLiteral("dialogs.work")), path(QStringLiteral("dialogs.temp"))};
        s.g_lngZoom = 100;
        s.g_lngCurPage = s.g_lngPageCount = 1;
        s.g_lngGridPitchX = s.g_lngGridPitchY = 14400;
        s.g_lngPaperAttr.PaperSize = 5;
        s.g_lngPaperAttr.PaperOrient = 1;
        canvas.fill(Qt::white);
        // Both canvases, the page form's and the section form's number 0, share one image. The
        // tests judge files and values, not what is drawn on it.
        contexts.setSurface(kCanvasPageForm, &canvas, 1);
        contexts.setSurface(0, &canvas, 2);
        contexts.setHorizontalRuler(false, &hRuler);
        contexts.setVerticalRuler(false, 0, &vRuler);
        // The neighbours are fakes, so a dialog's PutEngineInfo would end in the log. This passes
        // it on to the real push; without it the names, lists and digest stored in the state would
        // not reach the engine through that call.
        fakes.canvas.onPutEngineInfo = [this] { push.PutEngineInfo(); };
        ResetV7Attributes(s);
    }
    void TearDown() override { engine.release(); }

    static QString dir() { return testRoot() + QStringLiteral("/document_dialogs"); }
    static QString path(const QString& name) { return dir() + QLatin1Char('/') + name; }
    // Takes the fake neighbours and puts the scripted dialogs in place of theirs, so that New and
    // Open meet the models above. It only takes the address of dialogs, which matters because
    // members declared before dialogs call it during construction.
    Neighbours neighbours() {
        Neighbours n = fakes.neighbours();
        n.documentDialogs = &dialogs;
        return n;
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages.shown) out << m.text;
        return out;
    }
    // The kind has to be set before the command, which opens the dialog and reads it there. A
    // cancel flag of 0 means that the dialog was left with OK. A failed ASSERT leaves this helper
    // only; the calling test goes on.
    void newForm(NewFormKind kind) {
        dialogs.kind = kind;
        commands.m_subCmdFileNew();
        ASSERT_EQ(s.g_intNewFileCancel, 0);
    }
    // Puts a text the way the text tool's state describes it: the box becomes the selection, and
    // GetTextInfo builds the engine's record from the state. The font size is in tenths of a
    // point, so 120 is 12 point. Attributes set by the caller beforehand, such as Kinsoku, go into
    // the record too.
    void putText(const QString& text, std::array<std::int32_t, 4> box) {
        s.g_lngSelX = box;
        s.g_lngTextAttr.FontSize = 120;
        TextInfo r{};
        ASSERT_EQ(GetTextInfo(s, r), AttributeResult::Ok);
        ASSERT_EQ(engine.textPut(r, s.g_udtEffectInfo, text), 0);
    }
    // The file dialog's answer is scripted before the command asks for it. The result says whether
    // the form was saved.
    bool saveAs(const QString& file) {
        fileDialog.answer = file;
        return commands.m_subCmdFileSaveAs();
    }
    // Reads the saved header with the model library's reader, so that the file isn't judged by the
    // designer's own engine interface alone. It uses EXPECT because ASSERT can't be used in a
    // function that returns a value. A default-made FormReadError means success.
    static rpt::model::FormHeader header(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        rpt::model::FormFileInfo info;
        EXPECT_EQ(rpt::model::readFormInfo(
                      std::span(reinterpret_cast<const rpt::model::u8*>(bytes.constData()), bytes.size()), info,
                      rpt::model::Version100Policy::kAccept),
                  rpt::model::FormReadError{});
        return info.header;
    }

    // The order of these members matters: they are constructed from top to bottom, and later ones
    // are given references or pointers to earlier ones. The state and the engine come first, the
    // commands that use nearly everything come last.
    DesignerState s;
    LinkedEngineApi engine;
    QImage canvas{600, 400, QImage::Format_RGB32};
    QImage hRuler{600, 20, QImage::Format_RGB32}, vRuler{20, 400, QImage::Format_RGB32};
    ui::ImageDrawingContexts contexts;
    FakeScreen screen;
    RecordingMessages messages{MessageAnswer::Yes};
    EngineSettingsPush push{s, engine, {&contexts, &screen, &messages}};
    FakeNeighbours fakes;
    RecordingShell shell{fakes.log};
    RecordingPageViews views{fakes.log};
    FakePageChangeOperations operations{fakes.log};
    RecordingStatusDisplay status;
    RecordingCursor cursor;
    FakeFileDialog fileDialog;
    RecordingEventPump events;
    ToolRegistry tools;
    Ports ports{.messages = &messages, .fileDialog = &fileDialog, .events = &events, .cursor = &cursor};
    // neighbours() already points to dialogs here, two members before it is constructed, so
    // nothing may call through that pointer until the fixture is complete.
    FieldNames fields{s, engine, ports, neighbours()};
    DocumentPages pages{s, engine, fields, {ports, neighbours(), &operations, &views, &status}};
    // Given the plain fake neighbours, not neighbours(): the new-form dialog has no need to find
    // this object again.
    ModelDocumentDialogs dialogs{s, engine, messages, {ports, fakes.neighbours(), &shell, &pages, &status, nullptr}};
    FormFileServices services{ports, neighbours(), &shell, &views, &status, &tools};
    FormFiles files{s, engine, pages, services};
    FileCommands commands{s, engine, pages, fields, files, services};
};

}  // namespace

TEST_F(DocumentDialogsThroughEngine, NewFormsOfBothKindsStartEmptyWithThePaperCarriedOver) {
    // Landscape, with a digest and a read-only flag left over from an earlier form. The paper must
    // survive New; the other two must be cleared.
    s.g_lngPaperAttr.PaperOrient = 2;
    s.g_lngPasswordSet = 99;
    s.g_lngReadOnly = 1;
    putText(QStringLiteral("消える"), {1440, 1440, 3000, 600});
    newForm(NewFormKind::PageForm);
    // New page forms are written as version 801 and section forms as 901, so the kind shows in the
    // engine's version.
    EXPECT_EQ(engine.getVersion(), 801);
    FormInfo form;
    ASSERT_GE(engine.getFormInfo(form), 0);
    // A4 measures 11905 by 16837 upright; with orientation 2 width and height change places. Label
    // layout is off, with one column and one row.
    EXPECT_EQ((std::array{form.paperSize, form.paperOrient, form.paperWidth, form.paperHeight, form.labelLayout,
                          form.labelColumns, form.labelRows}),
              (std::array{5, 2, 16837, 11905, 0, 1, 1}));
    EXPECT_EQ(engine.getPageKey(1), QString());
    FileInfo file;
    ASSERT_GE(engine.getFileInfo(file), 0);
    EXPECT_EQ(file.pageCount, 1);
    EXPECT_EQ((std::array{s.g_lngPasswordSet, s.g_lngReadOnly, s.g_lngCurPage, s.g_lngPageCount, s.g_lngZoom,
                          s.g_lngModified}),
              (std::array{0, 0, 1, 1, 100, 0}));

    // Made straight after the page form on the same engine, so the change of kind is tested as
    // well: version, key and height must all be those of a section form.
    newForm(NewFormKind::SectionForm);
    EXPECT_EQ(engine.getVersion(), 901);
    EXPECT_EQ(engine.getPageKey(1), QStringLiteral("ｾｸｼｮﾝ1"));
    ASSERT_GE(engine.getFormInfo(form), 0);
    // The engine keeps a section's height only; the designer's counts are 1 and 1.
    EXPECT_EQ((std::array{form.paperSize, form.paperOrient, form.labelHeight}), (std::array{5, 2, 2880}));
    // The label values of the state are reused by a section form: LabelSize1 carries the section's
    // height of 2880, the same number the engine reports as labelHeight.
    EXPECT_EQ((std::array{s.LabelPrint, s.LabelNo0, s.LabelNo1, s.LabelSize0, s.LabelSize1, s.LabelGap0, s.LabelGap1}),
              (std::array{0, 1, 1, 0, 2880, 0, 0}));
    EXPECT_EQ(s.g_strPageKey, QStringLiteral("ｾｸｼｮﾝ1"));
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DocumentDialogsThroughEngine, InformationAndPasswordAreSavedAndAProtectedFormAsksForIt) {
    newForm(NewFormKind::PageForm);
    FileInfoDialog info(s, engine, {&fakes.canvas, &fakes.panels, &pages, &tools, &messages});
    info.open();
    // The blanks around the name are deliberate: the header read back below must hold it trimmed.
    ASSERT_TRUE(info.editText(FileInfoBox::FormName, QStringLiteral(" 見積書 ")));
    ASSERT_TRUE(info.editText(FileInfoBox::Creator, QStringLiteral("営業部")));
    ASSERT_TRUE(info.editText(FileInfoBox::Description, QStringLiteral("月次の見積")));
    ASSERT_TRUE(info.editText(FileInfoBox::KinsokuTail, QString()));
    ASSERT_TRUE(info.ok());
    FileInfo held;
    ASSERT_GE(engine.getFileInfo(held), 0);
    EXPECT_EQ(held.kinsokuLineEnd, QString());  // an emptied list reaches the engine empty

    PassNewDialog passNew(s, engine, &fakes.canvas, &messages);
    // No digest is set yet, so there is no old password to ask for, and the first argument of ok
    // stays empty.
    EXPECT_FALSE(passNew.oldPasswordEnabled());
    ASSERT_TRUE(passNew.ok(QString(), QStringLiteral("Secret1"), QStringLiteral("Secret1")));
    // The engine turns a password into a number, and that number is what the state and the file
    // keep. Asking the engine for it again gives the value to compare with.
    const std::int32_t digest = engine.getPassword(QStringLiteral("Secret1"));
    ASSERT_NE(digest, 0);
    EXPECT_EQ(s.g_lngPasswordSet, digest);

    const QString file = path(QStringLiteral("protected.tfm"));
    // A file left by an earlier run must not pass for the one saved here.
    QFile::remove(file);
    ASSERT_TRUE(saveAs(file)) << texts().join(QLatin1Char('\n')).toStdString();
    // The digest is checked twice, through the engine's call for a file and in the header as the
    // model library reads it.
    EXPECT_EQ(engine.readFilePassword(file), digest);
    const rpt::model::FormHeader h = header(file);
    EXPECT_EQ(h.version, 801);
    EXPECT_EQ(h.passwordDigest, digest);
    // The header holds ANSI bytes, so the expected texts are converted before they are compared.
    EXPECT_EQ(QByteArray(h.formName), ConvertString(QStringLiteral("見積書")));
    EXPECT_EQ(QByteArray(h.creator), ConvertString(QStringLiteral("営業部")));
    EXPECT_EQ(QByteArray(h.description), ConvertString(QStringLiteral("月次の見積")));
    // This list was not edited, so the default one is expected, while the emptied tail list must
    // be stored as empty and not be replaced by its default.
    EXPECT_EQ(QByteArray(h.kinsokuLineStart), ConvertString(defaultKinsokuHead()));
    EXPECT_EQ(QByteArray(h.kinsokuLineEnd), QByteArray());

    // Opened again: two wrong passwords, then the right one.
    newForm(NewFormKind::PageForm);
    messages.shown.clear();
    // The second text differs from the password in one capital letter, so the check must heed
    // case. The third is accepted and ends the dialog, which leaves two messages.
    dialogs.typed = {QString(), QStringLiteral("secret1"), QStringLiteral("Secret1")};
    ASSERT_EQ(files.OpenFormFile(file), 0);
    EXPECT_EQ(texts(), (QStringList{kWrongPassword, kWrongPassword}));
    EXPECT_EQ(s.g_lngReadOnly, 0);
    EXPECT_EQ(s.g_lngPasswordSet, digest);
    EXPECT_EQ(s.g_strFormName, QStringLiteral("見積書"));
    EXPECT_EQ(s.KinsokuCharTail, QString());

    // Read-only without the password keeps the digest, so a change still asks for the old one.
    dialogs.typed = {};
    // With no texts to type, the scripted dialog goes straight to read-only.
    dialogs.readOnlyAtLast = true;
    ASSERT_EQ(files.OpenFormFile(file), 0);
    EXPECT_EQ(s.g_lngReadOnly, 1);
    EXPECT_EQ(s.g_lngPasswordSet, digest);
    // Whether the old password is asked for follows from the digest in the state, so a dialog
    // without canvas and messages is enough to find out.
    EXPECT_TRUE(PassNewDialog(s, engine, nullptr, nullptr).oldPasswordEnabled());

    // ｷｬﾝｾﾙ: the form is not opened.
    dialogs.readOnlyAtLast = false;
    // Cleared first, because the earlier openings of the same file may have left its name here and
    // would hide an opening that wrongly sets it.
    s.g_strCurrentFile.clear();
    EXPECT_EQ(files.OpenFormFile(file), -1);
    EXPECT_EQ(s.g_strCurrentFile, QString());
}

#ifdef RPT_RPTC_PATH
namespace {

// The runtime's section calls, loaded as the print road loads the library: the first section of
// the form drawn on one page, and the form's name as tbGetString gives it (UTF-8 job).
struct SectionPrint {
    // error holds the first step that failed, with its result; empty means that every step
    // succeeded.
    std::string error, formName;
};

// Prints one section through the runtime library, loaded by hand. Until the job exists an error
// returns at once; after that each step is run even if an earlier one failed, so that the job is
// closed and the library unloaded on the same path.
SectionPrint printSection(const std::string& form, const std::string& section, const std::string& pdf) {
    SectionPrint out;
    // RTLD_NOW resolves the library's symbols at once, so an unresolved function fails here and
    // not in the middle of a job. RTLD_LOCAL keeps its symbols from serving libraries loaded
    // later.
    void* lib = ::dlopen(RPT_RPTC_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib) return {::dlerror(), {}};
    auto sym = [&](const char* name) { return ::dlsym(lib, name); };
    // The signatures are written out by hand and the casts are not checked against the library. A
    // changed parameter there still compiles here, so both have to be kept in step.
    auto create = reinterpret_cast<int (*)(int, int, const char*, const char*)>(sym("tbCreate"));
    auto setForm = reinterpret_cast<int (*)(int, const char*, int, const char*, int, int, int)>(sym("tbSetForm"));
    auto setString = reinterpret_cast<int (*)(int, int, const char*)>(sym("tbSetString"));
    auto getString = reinterpret_cast<int (*)(int, int, char*)>(sym("tbGetString"));
    auto startDoc = reinterpret_cast<int (*)(int, const char*)>(sym("tbStartDoc"));
    auto setSection = reinterpret_cast<int (*)(int, const char*)>(sym("tbSetSection"));
    auto drawSection = reinterpret_cast<int (*)(int, int)>(sym("tbDrawSection"));
    auto endPage = reinterpret_cast<int (*)(int)>(sym("tbEndPage"));
    auto endDoc = reinterpret_cast<int (*)(int)>(sym("tbEndDoc"));
    auto close = reinterpret_cast<int (*)(int)>(sym("tbClose"));
    // Every pointer is tested before the first call, since dlsym returns null for a name it can't
    // find and calling that would crash the test.
    if (!(create && setForm && setString && getString && startDoc && setSection && drawSection && endPage && endDoc &&
          close)) {
        ::dlclose(lib);
        return {"the runtime library lacks a section call", {}};
    }
    const std::string work = testRootStd();
    const int job = create(9, 2, pdf.c_str(), (work + "/section_errors.txt").c_str());
    // A job number is positive; zero or less is a failure, and there is then no job to close.
    if (job <= 0) {
        ::dlclose(lib);
        return {"tbCreate " + std::to_string(job), {}};
    }
    // Later failures often follow from the first, so only that one is kept. Steps counted as good
    // return exactly 0.
    auto check = [&](const std::string& what, int r) {
        if (r != 0 && out.error.empty()) out.error = what + " " + std::to_string(r);
    };
    // The metrics and the font list must be on disk before the settings below name them.
    print_road::detail::writeFixedMetrics(work + "/fixed.fmi");
    // The stream is a temporary, destroyed at the end of this statement. That closes the file, so
    // the library reads it complete.
    std::ofstream(work + "/section_fonts.cfg") << "DEFAULT,fixed.fmi,IPAGothic,ipag.ttf\n";
    check("tbSetString 16", setString(job, 16, (work + "/section_fonts.cfg").c_str()));
    check("tbSetString 17", setString(job, 17, (work + "/").c_str()));
    check("tbSetString 30", setString(job, 30, "/usr/share/fonts/opentype/ipafont-gothic/"));
    check("tbStartDoc", startDoc(job, "section road"));
    check("tbSetForm", setForm(job, form.c_str(), 1, nullptr, 100, 0, 0));
    // Zeroed, so that it reads as an empty name if the call writes nothing.
    char name[301] = {};
    // This call isn't passed through check directly, as a positive result is no failure here; just
    // a negative one counts.
    if (getString(job, 1, name) < 0) check("tbGetString", -1);
    out.formName = name;
    // The section is chosen by its name before it is drawn; page, document and job are then closed
    // from the inside out.
    check("tbSetSection", setSection(job, section.c_str()));
    check("tbDrawSection", drawSection(job, 1));
    check("tbEndPage", endPage(job));
    check("tbEndDoc", endDoc(job));
    check("tbClose", close(job));
    ::dlclose(lib);
    return out;
}

}  // namespace

// Goes the whole way from New to paper: the form is made, named and protected in the designer, and
// the file it saves is printed by the separate runtime. The password must not keep the runtime
// from opening it.
TEST_F(DocumentDialogsThroughEngine, ASectionFormMadeNewNamedAndProtectedPrintsItsSection) {
    newForm(NewFormKind::SectionForm);
    putText(QStringLiteral("明細テキスト"), {1440, 360, 6000, 600});
    FileInfoDialog info(s, engine, {&fakes.canvas, &fakes.panels, &pages, &tools, &messages});
    info.open();
    ASSERT_TRUE(info.editText(FileInfoBox::FormName, QStringLiteral("請求書フォーム")));
    ASSERT_TRUE(info.ok());
    ASSERT_TRUE(PassNewDialog(s, engine, &fakes.canvas, &messages)
                    .ok(QString(), QStringLiteral("Road2026"), QStringLiteral("Road2026")));
    const QString file = path(QStringLiteral("section_road.tfm"));
    QFile::remove(file);
    ASSERT_TRUE(saveAs(file)) << texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(engine.readFilePassword(file), 0);
    EXPECT_EQ(header(file).version, 901);

    const std::string pdf = testRootStd() + "/section_road.pdf";
    // The section is asked for by the key that New gives the first section.
    const SectionPrint printed = printSection(file.toStdString(), "ｾｸｼｮﾝ1", pdf);
    ASSERT_TRUE(printed.error.empty()) << printed.error;
    // The name is entered as Unicode, stored in the file as ANSI bytes and given back as UTF-8, so
    // this comparison covers both conversions.
    EXPECT_EQ(printed.formName, "請求書フォーム");
    EXPECT_PDF_VALID(pdf);
    EXPECT_NE(print_road::pdfText(pdf, 1).find("明細テキスト"), std::string::npos) << print_road::pdfText(pdf, 1);
}
#endif

#ifdef RPT_RPTC_PATH
// A text five characters wide whose sixth character is "。": with the default lists "。" may not
// begin a line, so it stays at the end of the first; removed from the head list in the file
// information dialog, it begins the second line.
TEST_F(DocumentDialogsThroughEngine, TheHeadListDecidesWhetherAFullStopEndsOrBeginsALine) {
    struct Case {
        const char* what;
        bool removeFullStop;
        std::vector<std::string> lines;
    };
    // The text has eleven characters. By default the first line takes six, the full stop included,
    // and the second the other five. Without the rule every line takes five at most, which makes 5
    // + 5 + 1 and so a third line.
    const Case cases[] = {
        {"default lists", false, {"あいうえお。", "かきくけこ"}},
        {"full stop removed from the head list", true, {"あいうえお", "。かきくけ", "こ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new form for each case, so that the text of the case before isn't printed along with
        // this one's.
        newForm(NewFormKind::SectionForm);
        FileInfoDialog info(s, engine, {&fakes.canvas, &fakes.panels, &pages, &tools, &messages});
        info.open();
        // Sets both lists to the defaults whatever the state still holds from the case before; the
        // removal below then starts from a known list.
        info.clickDefaults();
        if (c.removeFullStop) {
            const QString head = QString(defaultKinsokuHead()).remove(QStringLiteral("。"));
            ASSERT_TRUE(info.editText(FileInfoBox::KinsokuHead, head));
        }
        ASSERT_TRUE(info.ok());
        // 12 point characters are 240 twips wide: five and a half fit the box.
        s.g_lngTextAttr.Kinsoku = 1;
        // The third number is the box's width: 1320 / 240 = 5.5 characters, so a sixth one doesn't
        // fit and the list has to decide where it goes.
        putText(QStringLiteral("あいうえお。かきくけこ"), {1440, 360, 1320, 1200});
        const QString file = path(QStringLiteral("kinsoku_road.tfm"));
        QFile::remove(file);
        ASSERT_TRUE(saveAs(file)) << texts().join(QLatin1Char('\n')).toStdString();

        const std::string pdf = testRootStd() + "/kinsoku_road.pdf";
        const SectionPrint printed = printSection(file.toStdString(), "ｾｸｼｮﾝ1", pdf);
        ASSERT_TRUE(printed.error.empty()) << printed.error;
        EXPECT_PDF_VALID(pdf);
        std::vector<std::string> lines;
        // The page's text is compared line by line, since the line breaks themselves are the
        // result under test.
        std::istringstream text(print_road::pdfText(pdf, 1));
        for (std::string line; std::getline(text, line);) {
            // Blanks of the layout and the page's closing form feed are no text.
            const std::size_t start = line.find_first_not_of(" \f");
            // Cuts the line down to its text: with two blanks, three letters and a blank, start is
            // 2, the last letter is at 4, and 4 + 1 - 2 = 3 bytes are kept. A line without text
            // finds no start and is dropped.
            if (start != std::string::npos) lines.push_back(line.substr(start, line.find_last_not_of(" \f") + 1 - start));
        }
        EXPECT_EQ(lines, c.lines) << print_road::pdfText(pdf, 1);
    }
}
#endif
