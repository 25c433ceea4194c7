// Recording fakes of the neighbours' services: every call is written to one shared log as
// "Name(arg, ...)", in order, so a test sees what the shell asked of whom and when. Functions with a
// result answer what the test set.
#pragma once

#include <functional>

#include <QStringList>

#include "designer/core/common/neighbours.h"

namespace rpt::designer {

// Turns calls on six service interfaces into text entries in a single list, so a test can compare
// order across services as well as within one. Each fake holds a reference to a log owned
// elsewhere, and FakeNeighbours owns that log together with one fake per interface. Plain void
// calls are generated by the macros, while functions with a result or a hook are written out by
// hand. Where a hook exists, the entry is logged first and the hook runs next, on the caller's
// stack, before the service call returns. Answers and hooks are public fields that a test sets
// before running the code.
class CallLog {
public:
    QStringList calls;
    // Arguments arrive already as text and are joined unescaped: m_subSpltSetScale with 100 gives
    // "m_subSpltSetScale(100)", and no arguments give "LayoutMainWindow()". A string that itself
    // contains ", " reads like two arguments in the entry.
    void add(const char* name, const QStringList& args = {}) {
        calls << QString::fromLatin1(name) + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
};

// The overload is picked by parameter type, so the macros work for numbers and strings alike. A
// std::int16_t widens to this one; a bool would come out as 1 or 0 and a float would lose its
// fraction, which is why those are formatted by hand below.
inline QString arg(std::int32_t v) { return QString::number(v); }
inline QString arg(const QString& v) { return v; }

// #name takes the log text from the method's own identifier, so the two cannot drift apart. The
// expansion is an override, so a signature that no longer matches the interface fails to compile.
// The class using it must have a log_ member.
#define RPT_FAKE0(name) \
    void name() override { log_.add(#name); }
#define RPT_FAKE1(name, T1) \
    void name(T1 a) override { log_.add(#name, {arg(a)}); }
#define RPT_FAKE2(name, T1, T2) \
    void name(T1 a, T2 b) override { log_.add(#name, {arg(a), arg(b)}); }

class FakeCanvasServices final : public CanvasServices {
public:
    // Only a reference is kept, so the log must outlive the fake.
    explicit FakeCanvasServices(CallLog& log) : log_(log) {}
    bool commitAnswer = true;
    // Returned by both ScreenToFormY and ScreenToFormYNoSnap whatever y they get; only the log
    // entry tells which of the two was called.
    std::int32_t formY = 0;
    // Runs inside RedrawCanvas, so a test can look at what the redraw sees.
    std::function<void()> onRedrawCanvas;
    // Run inside PutEngineInfo, CalcPaperArea and GetPrinterDpi, so a test can hand the settings
    // to a real engine.
    std::function<void()> onPutEngineInfo, onCalcPaperArea, onGetPrinterDpi;

    // Because the entry is added before the hook runs, calls the hook causes on the same log
    // appear after "CalcPaperArea()". The test for an empty hook is needed, since calling an empty
    // std::function throws.
    void CalcPaperArea() override {
        log_.add("CalcPaperArea");
        if (onCalcPaperArea) onCalcPaperArea();
    }
    bool CommitTextInput() override { log_.add("CommitTextInput"); return commitAnswer; }
    RPT_FAKE0(g_subSpltClear)
    RPT_FAKE1(g_subSpltInit, std::int32_t)
    RPT_FAKE0(g_subSpltRefresh)
    RPT_FAKE2(g_subSpltSetSectionHeight, std::int32_t, std::int32_t)
    void g_subSpltShowRuler(std::int16_t show) override { log_.add("g_subSpltShowRuler", {arg(show)}); }
    void GetPrinterDpi() override {
        log_.add("GetPrinterDpi");
        if (onGetPrinterDpi) onGetPrinterDpi();
    }
    RPT_FAKE0(LayoutMainWindow)
    RPT_FAKE0(m_subCmdEditUndo)
    RPT_FAKE0(m_subCmdEditRedo)
    RPT_FAKE0(m_subCmdEditCut)
    RPT_FAKE0(m_subCmdEditCopy)
    RPT_FAKE0(m_subCmdEditPaste)
    RPT_FAKE0(m_subCmdEditDelete)
    RPT_FAKE0(m_subCmdEditSelectAll)
    RPT_FAKE0(m_subCmdEditUnselect)
    RPT_FAKE0(m_subCmdEditFront)
    RPT_FAKE0(m_subCmdEditBack)
    RPT_FAKE0(m_subCmdEditGroup)
    RPT_FAKE0(m_subCmdEditUngroup)
    RPT_FAKE0(m_subCmdEditAlign)
    RPT_FAKE0(m_subCmdEditLockAll)
    RPT_FAKE0(m_subCmdEditLockSelect)
    RPT_FAKE0(m_subCmdEditUnlock)
    RPT_FAKE1(m_subCmdEditGrid, std::int32_t)
    RPT_FAKE1(m_subSelectTool, const QString&)
    RPT_FAKE1(m_subSpltActivate, std::int32_t)
    RPT_FAKE2(m_subSpltMoveDown, std::int32_t, std::int32_t)
    RPT_FAKE1(m_subSpltMoveUp, std::int32_t)
    RPT_FAKE2(SetSpltHeight, std::int32_t, std::int32_t)
    RPT_FAKE1(m_subSpltSetScale, std::int32_t)
    RPT_FAKE1(m_subSpltSetWidth, std::int32_t)
    void m_subSpltShow(const QString& key, std::int32_t index, std::int32_t height) override {
        log_.add("m_subSpltShow", {key, arg(index), arg(height)});
    }
    RPT_FAKE0(PictureDraw_DragDrop)
    RPT_FAKE0(VScrollPage_Change)
    void PutEngineInfo() override {
        log_.add("PutEngineInfo");
        if (onPutEngineInfo) onPutEngineInfo();
    }
    void RedrawCanvas() override {
        log_.add("RedrawCanvas");
        if (onRedrawCanvas) onRedrawCanvas();
    }
    // QString::number keeps six significant digits by default, so 12.5 is logged as "12.5" but
    // 1234567 as "1.23457e+06". Expected entries for large coordinates must use that form.
    std::int32_t ScreenToFormY(float y) override { log_.add("ScreenToFormY", {QString::number(y)}); return formY; }
    std::int32_t ScreenToFormYNoSnap(float y) override { log_.add("ScreenToFormYNoSnap", {QString::number(y)}); return formY; }
    RPT_FAKE0(SetCanvasSize)
    RPT_FAKE0(SetScrollSteps)
    RPT_FAKE0(SetWindowMode)
    RPT_FAKE0(SSPanelMain_Resize)
    RPT_FAKE0(SSPanelMainFrame_Resize)
    RPT_FAKE0(pictSpltFrame_Resize)

private:
    CallLog& log_;
};

class FakeSidePanelServices final : public SidePanelServices {
public:
    explicit FakeSidePanelServices(CallLog& log) : log_(log) {}
    // checkAnswer is the result of g_blnfunCheckTxtProp and lostFocusAnswer that of
    // g_blnfuntxtPropTextLostFocus; they are set independently, and both stay in force until the
    // test changes them.
    bool checkAnswer = true, lostFocusAnswer = true;

    RPT_FAKE1(AddFileFonts, std::int32_t)
    std::int32_t sampleBoxDc = 0;
    std::int32_t ClearFillSampleBox() override {
        log_.add("ClearFillSampleBox");
        return sampleBoxDc;
    }
    RPT_FAKE0(RefreshFillSampleBox)
    // Runs inside ChangeSelectedAttributes, so a test can hand the change to an engine.
    std::function<void(std::int32_t, std::int32_t)> onChangeSelectedAttributes;
    // The hook receives the same code and value that were logged, so an engine driven from it sees
    // what the entry shows.
    void ChangeSelectedAttributes(std::int32_t code, std::int32_t value) override {
        log_.add("ChangeSelectedAttributes", {arg(code), arg(value)});
        if (onChangeSelectedAttributes) onChangeSelectedAttributes(code, value);
    }
    RPT_FAKE0(ClearFieldNameCombo)
    QList<QByteArray> comboFieldNames;
    // Answers from comboFieldNames without adding a log entry, so expected call lists must not
    // contain it.
    QList<QByteArray> ComboFieldNameItems() override { return comboFieldNames; }
    // The flag is logged as a number, not as a word: -1 gives "EnableEditTools(-1)".
    void EnableEditTools(std::int16_t flag) override { log_.add("EnableEditTools", {arg(flag)}); }
    bool g_blnfunCheckTxtProp() override { log_.add("g_blnfunCheckTxtProp"); return checkAnswer; }
    bool g_blnfuntxtPropTextLostFocus(std::int32_t row) override {
        log_.add("g_blnfuntxtPropTextLostFocus", {arg(row)});
        return lostFocusAnswer;
    }
    // Runs inside g_subSetParamWindow, so a test can refresh a real panel.
    std::function<void()> onSetParamWindow;
    void g_subSetParamWindow() override {
        log_.add("g_subSetParamWindow");
        if (onSetParamWindow) onSetParamWindow();
    }
    RPT_FAKE1(GetPrinterOffset, std::int32_t)
    RPT_FAKE0(InitPropertyPanel)
    RPT_FAKE0(LoadChohyoList)
    RPT_FAKE0(LoadPropertyRows)
    void PutFormInfo(std::int16_t mode) override { log_.add("PutFormInfo", {arg(mode)}); }
    RPT_FAKE0(RefreshFieldList)
    RPT_FAKE0(SetFieldNameCombo)
    RPT_FAKE0(SetFontList)
    // Runs inside SetObjectKind, so a test can keep the edit state as the real panel does.
    std::function<void(std::int32_t)> onSetObjectKind;
    void SetObjectKind(std::int32_t code) override {
        log_.add("SetObjectKind", {arg(code)});
        if (onSetObjectKind) onSetObjectKind(code);
    }
    RPT_FAKE0(SetPageExtent)
    RPT_FAKE0(SetTextFormValues)
    RPT_FAKE0(SetZoomList)
    RPT_FAKE0(ShowDefaultProperties)
    // Runs inside ShowObjectProperties, so a test can read the selection as the real panel does.
    std::function<void(std::int32_t)> onShowObjectProperties;
    void ShowObjectProperties(std::int32_t type) override {
        log_.add("ShowObjectProperties", {arg(type)});
        if (onShowObjectProperties) onShowObjectProperties(type);
    }
    RPT_FAKE0(ShowPropertyDialog)
    RPT_FAKE1(StoreLastFieldName, std::int32_t)
    RPT_FAKE0(SSPanelPage_Resize)
    RPT_FAKE0(SSPanelField_Resize)
    RPT_FAKE0(SSPanelProp_Resize)

private:
    CallLog& log_;
};

class FakeTextDialogServices final : public TextDialogServices {
public:
    explicit FakeTextDialogServices(CallLog& log) : log_(log) {}
    bool sortAnswer = false;
    // sortAnswer starts as false, unlike the answers of the canvas and panel fakes, so a test that
    // needs true has to set it.
    bool showFieldSortForm() override { log_.add("showFieldSortForm"); return sortAnswer; }
    RPT_FAKE1(showFieldInfo, const QString&)
    RPT_FAKE1(showPageKeyForm, const QString&)
    RPT_FAKE0(showTextForm)
    RPT_FAKE0(unloadTextDialogs)

private:
    CallLog& log_;
};

class FakeGraphicDialogServices final : public GraphicDialogServices {
public:
    explicit FakeGraphicDialogServices(CallLog& log) : log_(log) {}
    RPT_FAKE0(showColorChooser)
    RPT_FAKE0(showFillStyle)

private:
    CallLog& log_;
};

class FakeDocumentDialogServices final : public DocumentDialogServices {
public:
    explicit FakeDocumentDialogServices(CallLog& log) : log_(log) {}
    RPT_FAKE0(showFileInfo)
    RPT_FAKE0(showPassNew)
    RPT_FAKE0(showPassword)
    RPT_FAKE0(showNewFile)
    RPT_FAKE0(showOptionForm)
    void showPaperInfo(bool labelTab, std::int32_t showMode) override {
        // The bool is spelled out because arg would turn it into 1 or 0; true with mode 2 gives
        // "showPaperInfo(true, 2)".
        log_.add("showPaperInfo", {labelTab ? QStringLiteral("true") : QStringLiteral("false"), arg(showMode)});
    }

private:
    CallLog& log_;
};

class FakeToolWindowServices final : public ToolWindowServices {
public:
    explicit FakeToolWindowServices(CallLog& log) : log_(log) {}
    RPT_FAKE0(showDataPrint)
    RPT_FAKE0(showFontForm)
    RPT_FAKE0(showGaiji)
    RPT_FAKE0(showParts)
    RPT_FAKE0(unloadParts)
    RPT_FAKE0(showWizFormCreate)

private:
    CallLog& log_;
};

#undef RPT_FAKE0
#undef RPT_FAKE1
#undef RPT_FAKE2

// Every neighbour's fake, writing to one log.
struct FakeNeighbours {
    // Declared ahead of the fakes because members are built in this order and destroyed in
    // reverse: the log exists before a fake refers to it and goes last.
    CallLog log;
    FakeCanvasServices canvas{log};
    FakeSidePanelServices panels{log};
    FakeTextDialogServices textDialogs{log};
    FakeGraphicDialogServices graphicDialogs{log};
    FakeDocumentDialogServices documentDialogs{log};
    FakeToolWindowServices toolWindows{log};
    // The pointers are positional and must follow the field order of Neighbours. They point into
    // this object, so it has to stay alive and in place while the result is in use; repeated calls
    // hand out the same fakes.
    Neighbours neighbours() { return {&canvas, &panels, &textDialogs, &graphicDialogs, &documentDialogs, &toolWindows}; }
};

}  // namespace rpt::designer
