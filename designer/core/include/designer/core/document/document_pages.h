// The pages and sections of the document as the designer shows them: one of them is current in
// the engine and in every view of the main window. The page scroller is the single entry of a
// change: ChangePage with another number than the scroller's only moves the scroller, whose change
// handler makes the change at once.
#pragma once

#include <cstdint>

#include <QByteArray>
#include <QString>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/document/page_scroller.h"
#include "designer/core/panels/page_tree_model.h"

namespace rpt::designer {

class EngineApi;
class FieldNames;
class StatusDisplay;
struct DesignerState;

// Designer operations a page change calls that other parts of the designer own.
class PageChangeOperations {
public:
    virtual ~PageChangeOperations() = default;
    // Copies the current page's form information and the file information into the globals: 0,
    // or below 0 when the engine refused.
    virtual std::int32_t GetFormFileInfo() = 0;
    virtual void SelectDrawTool(std::int32_t code) = 0;
};

// The controls of the section view and the canvas that the page operations set directly.
class PageViewControls {
public:
    virtual ~PageViewControls() = default;
    // The mouse pointer over the current drawing surface.
    virtual void setCanvasPointer(PointerShape shape) = 0;
    // scrSpltVert and scrSpltHolz back to 0.
    virtual void resetSectionScroll() = 0;
    // pictSpltBase, hidden while the sections are built.
    virtual void setSectionBaseVisible(bool visible) = 0;
    // The section view's horizontal ruler to the horizontal scroll position.
    virtual void alignSectionRuler() = 0;
    // The title label of the window of the section of that 0-based index.
    virtual void setSectionTitle(std::int32_t index, const QString& title) = 0;
    // Repaints the current drawing surface.
    virtual void repaintSurface() = 0;
};

// The least of GetFormFileInfo that page changes need, until the form files' own reader lands:
// the page settings and label values, the form kind, the extents, the page count and file texts,
// and the current page's key. 0, or -1 when the engine refused.
std::int32_t ReadFormAndFileInfo(DesignerState& s, EngineApi& engine);

inline const QString kPageChangeFailed = QStringLiteral("改ページに失敗しました。");
inline const QString kFormInfoReadFailed = QStringLiteral("フォーム情報の読み込みに失敗しました。");
inline const QString kPageChangeError = QStringLiteral("改ページエラー");

struct DocumentPagesServices {
    Ports ports;
    Neighbours neighbours;
    PageChangeOperations* operations = nullptr;
    PageViewControls* views = nullptr;
    StatusDisplay* status = nullptr;
};

class DocumentPages {
public:
    DocumentPages(DesignerState& state, EngineApi& engine, FieldNames& fields, const DocumentPagesServices& services);
    DocumentPages(const DocumentPages&) = delete;
    DocumentPages& operator=(const DocumentPages&) = delete;

    // Makes page or section n current; flag 1 also re-reads the printer resolution at the end.
    void ChangePage(std::int32_t n, std::int32_t flag);
    // Makes every section current once, from the last to the first.
    void ReloadAllSections();
    // Fills the page tree from the engine's keys (nothing in report-print mode).
    void SetPageList();

    PageScroller& VScrollPage() { return scroller_; }
    PageTreeModel& TreeView1() { return tree_; }

private:
    void changePageSteps(std::int32_t n, std::int32_t flag);
    void setPointer(PointerShape shape);
    void critical(const QString& text);

    DesignerState& s_;
    EngineApi& engine_;
    FieldNames& fields_;
    DocumentPagesServices services_;
    PageScroller scroller_;
    PageTreeModel tree_;
};

}  // namespace rpt::designer
