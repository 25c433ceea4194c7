/*
 * Moves the designer from page to page of a form and mirrors the engine's form and file values
 * into the shared DesignerState. The page scroller drives a change: ChangePage sets the scroller,
 * whose handler comes back with the new number and runs changePageSteps. That routine settles the
 * old page in the engine, switches, has the new page's values read and then updates canvas, tree
 * and field lists from the state. Neighbouring windows are reached through pointers that may be
 * null, so calls to them are guarded.
 */
#include "designer/core/document/document_pages.h"

#include <exception>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/canvas/ruler_status.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/document/field_names.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kSectionFormVersion = 901;

// A drawing tool waiting for its first point: the canvas shows the crosshair.
bool waitsForFirstPoint(std::int32_t editState) {
    switch (editState) {
    case 92: case 112: case 122: case 132: case 142: case 152: case 162: case 172: case 182: case 192: case 202:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Returns -1 when either engine read fails. The form values are already stored if the second read
// is the one that fails, so a caller must stop on -1 and not draw from the state.
std::int32_t ReadFormAndFileInfo(DesignerState& s, EngineApi& engine) {
    FormInfo form;
    if (engine.getFormInfo(form) < 0) return -1;
    const bool sectionForm = engine.getVersion() == kSectionFormVersion;
    PaperAttributes& paper = s.g_lngPaperAttr;
    paper.PaperSize = form.paperSize;
    paper.PaperOrient = form.paperOrient;
    paper.PaperWidth = form.paperWidth;
    paper.PaperHeight = form.paperHeight;
    paper.DrawWidth = form.drawWidth;
    paper.DrawHeight = form.drawHeight;
    paper.DrawMarginX = form.drawMarginX;
    paper.DrawMarginY = form.drawMarginY;
    s.g_lngGridPitchX = form.gridPitchX;
    s.g_lngGridPitchY = form.gridPitchY;
    s.g_lngGridWidthIndex = {form.gridWidthIndex, form.gridHeightIndex};
    s.LabelSize1 = form.labelHeight;  // a section's height in a section form
    if (!sectionForm) {
        // A section form's engine leaves the other label values and texts to the designer.
        s.LabelPrint = form.labelLayout;
        s.LabelNo0 = form.labelColumns;
        s.LabelNo1 = form.labelRows;
        s.LabelSize0 = form.labelWidth;
        s.LabelGap0 = form.labelColumnGap;
        s.LabelGap1 = form.labelRowGap;
        s.g_strFormInfoKey = form.pageText;
        s.g_strFormInfoText = form.queryText;
    }
    s.g_lngStaticForm = sectionForm ? 0 : 1;
    // LabelPrint is not refreshed above for a section form and may hold an older value, hence the
    // test of the form kind first. With labels the page is one label plus both margins: margin 10
    // and label width 100 give a page extent of 120 and a draw extent of 100.
    if (!sectionForm && s.LabelPrint != 0) {
        s.g_lngPageExtent = {2 * paper.DrawMarginX + s.LabelSize0, 2 * paper.DrawMarginY + s.LabelSize1};
        s.g_lngDrawExtent = {s.LabelSize0, s.LabelSize1};
    } else {
        s.g_lngPageExtent = {paper.PaperWidth, paper.PaperHeight};
        s.g_lngDrawExtent = {paper.DrawWidth, paper.DrawHeight};
    }
    FileInfo file;
    if (engine.getFileInfo(file) < 0) return -1;
    s.g_lngPageCount = file.pageCount;
    s.FontPath = file.textPatternSwitch;
    s.g_lngFileSwitch = file.drawingSetting;
    s.ColorMode = file.colorFlag;
    s.PrintMode = file.printMode;
    s.g_strFormName = file.formName;
    s.g_strFormCreator = file.creator;
    s.g_strFormDescription = file.description;
    s.KinsokuCharHead = file.kinsokuLineStart;
    s.KinsokuCharTail = file.kinsokuLineEnd;
    // The key belongs to g_lngCurPage, which has to be set before this call; without a key from
    // the engine the former one stays.
    if (const auto key = engine.getPageKey(s.g_lngCurPage)) s.g_strPageKey = *key;
    return 0;
}

DocumentPages::DocumentPages(DesignerState& state, EngineApi& engine, FieldNames& fields,
                             const DocumentPagesServices& services)
    : s_(state), engine_(engine), fields_(fields), services_(services) {
    // MainForm.VScrollPage_Change.
    scroller_.setChangeHandler([this] { ChangePage(scroller_.value(), 1); });
}

// An n equal to the scroller's value runs the steps directly; another n goes through the scroller.
// With the scroller at 3, ChangePage(5, 0) sets it to 5 and the handler calls ChangePage(5, 1), so
// the flag that counts is then the handler's.
void DocumentPages::ChangePage(std::int32_t n, std::int32_t flag) {
    try {
        if (n != scroller_.value()) {
            // The scroller's handler makes the change; a number it cannot take is a failure.
            if (!scroller_.setValue(n)) critical(kPageChangeError);
            return;
        }
        changePageSteps(n, flag);
    } catch (const std::exception&) {
        // The steps may have thrown with the hourglass still up.
        setPointer(PointerShape::Default);
        critical(kPageChangeError);
    }
}

void DocumentPages::changePageSteps(std::int32_t n, std::int32_t flag) {
    const Neighbours& nb = services_.neighbours;
    setPointer(PointerShape::Hourglass);
    // The operation log and the selection do not survive a page change, even a failed one.
    engine_.clearUndoBuffer();
    engine_.objectsUnselect();
    // The page that is left keeps its field order.
    fields_.ChangeFieldOrder(0);
    // Both field calls have to come before pageChange: the list is read from the engine's current
    // page and written back to it.
    fields_.SetSortedFieldNames();
    if (s_.g_lngStaticForm == 1 && services_.operations) services_.operations->SelectDrawTool(0);
    const std::int32_t r = engine_.pageChange(n);
    if (r < 0) {
        setPointer(PointerShape::Default);
        critical(engineFailureText(kPageChangeFailed, r));
        return;
    }
    // Stored once the engine has accepted the page, and ahead of the form read, because
    // ReadFormAndFileInfo looks up the page key by this number.
    s_.g_lngCurPage = n;
    if (!services_.operations || services_.operations->GetFormFileInfo() < 0) {
        setPointer(PointerShape::Default);
        critical(kFormInfoReadFailed);
        return;
    }
    if (s_.g_lngStaticForm != 1) {
        // The view counts sections from 0, so page n is passed as n - 1; the height in LabelSize1
        // comes from the form read just done.
        if (nb.canvas) nb.canvas->m_subSpltShow(s_.g_strPageKey, n - 1, s_.LabelSize1);
        services_.operations->SelectDrawTool(s_.g_lngEditState);
        if (services_.views)
            services_.views->setCanvasPointer(waitsForFirstPoint(s_.g_lngEditState) ? PointerShape::Cross
                                                                                      : PointerShape::Default);
    }
    if (s_.g_lngReportPrintMode == 1) engine_.allocFieldMemory();
    if (nb.panels) {
        nb.panels->SetPageExtent();
        nb.panels->g_subSetParamWindow();
    }
    if (nb.canvas) {
        nb.canvas->m_subSpltSetWidth(s_.g_lngDrawExtent[0]);
        nb.canvas->SetCanvasSize();
        nb.canvas->LayoutMainWindow();
        nb.canvas->SetCanvasSize();
    }
    if (services_.status) SetStatusSize(s_, *services_.status);
    // No leftover dirty area or clip of the former page may limit this redraw.
    ClearDirtyRect(s_);
    ClearEngineClip(engine_);
    s_.g_lngFullRedraw = 1;
    if (nb.canvas) nb.canvas->RedrawCanvas();

    if (services_.status) services_.status->setPageLabel(QString::number(n) + QStringLiteral("ﾍﾟｰｼﾞ"));
    tree_.selectKey(QStringLiteral("P%1").arg(n));
    // The flag decides nothing but this printer query.
    if (flag == 1 && nb.canvas) nb.canvas->GetPrinterDpi();
    if (nb.panels) {
        nb.panels->SetFieldNameCombo();
        nb.panels->RefreshFieldList();
    }
    setPointer(PointerShape::Default);
}

// Rebuilds the section view by visiting every section. The label values are reset here because
// ReadFormAndFileInfo fills only LabelSize1 for a section form.
void DocumentPages::ReloadAllSections() {
    if (services_.views) services_.views->resetSectionScroll();
    s_.LabelPrint = 0;
    s_.LabelNo0 = 1;
    s_.LabelNo1 = 1;
    s_.LabelSize0 = 0;
    s_.LabelSize1 = 0;
    s_.LabelGap0 = 0;
    s_.LabelGap1 = 0;
    if (services_.neighbours.canvas) services_.neighbours.canvas->g_subSpltShowRuler(s_.DispRuler == 1 ? -1 : 0);
    if (services_.views) services_.views->setSectionBaseVisible(false);
    setPointer(PointerShape::Hourglass);
    // Counting down leaves section 1 current: with three sections the order is 3, 2, 1. The
    // scroller's maximum has to allow the last number already.
    for (std::int32_t n = s_.g_lngPageCount; n >= 1; --n) ChangePage(n, 0);
    setPointer(PointerShape::Default);
    if (services_.views) services_.views->setSectionBaseVisible(true);
}

void DocumentPages::SetPageList() {
    if (s_.g_lngReportPrintMode == 1) return;
    std::vector<PageTreeModel::PageNode> pages;
    // A negative count would turn into a huge size_t.
    pages.reserve(static_cast<std::size_t>(std::max(s_.g_lngPageCount, 0)));
    const bool sectionForm = s_.g_lngStaticForm != 1;
    for (std::int32_t i = 1; i <= s_.g_lngPageCount; ++i) {
        PageTreeModel::PageNode node;
        node.key = engine_.pageKeyBytes(i).value_or(QByteArray());
        const std::size_t section = static_cast<std::size_t>(i - 1);
        // Page i has its mark at index i - 1, and -1 means shown; pages beyond the vector keep the
        // default images.
        if (sectionForm && section < s_.g_intSectionShown.size() && s_.g_intSectionShown[section] == -1) {
            node.image = PageTreeModel::kShownSectionImage;
            node.selectedImage = PageTreeModel::kShownSectionSelectedImage;
        }
        pages.push_back(std::move(node));
    }
    tree_.setPages(s_.g_strFormName, std::move(pages));
    tree_.selectKey(QStringLiteral("P%1").arg(s_.g_lngCurPage));
}

void DocumentPages::setPointer(PointerShape shape) {
    if (services_.ports.cursor) services_.ports.cursor->setPointer(shape);
}

void DocumentPages::critical(const QString& text) {
    if (services_.ports.messages) services_.ports.messages->show({text, kMessageTitle, MessageIcon::Critical});
}

}  // namespace rpt::designer
