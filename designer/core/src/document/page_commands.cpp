/*
 * Carries out the commands that add, copy, delete and reorder the pages or sections of a form,
 * copy their keys and open the key dialog. m_subPageCommand picks the handler from the command id,
 * applies the edit guards and passes on the current page and count as they stood before the
 * change. The handlers that insert, copy, delete or move make their checks first, then call the
 * engine, and only on a result of 0 or more update the scroller, the page list and the modified
 * flag. Page forms follow the change through ChangePage, section forms through the canvas
 * splitters.
 */
#include "designer/core/document/page_commands.h"

#include <utility>

#include "designer/core/common/ansi_text.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/document/page_keys.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

// The wording of a command in a page form and in a section form.
struct Wording {
    const char16_t* page;
    const char16_t* section;
};

// The member of each pair is chosen with pageForm() when the message is shown, so both wordings
// have to be filled in.
constexpr Wording kInsertFailed{u"ページの追加に失敗しました。", u"セクションの追加に失敗しました。"};
constexpr Wording kCopyFailed{u"ページのコピーに失敗しました。", u"セクションのコピーに失敗しました。"};
constexpr Wording kDeleteFailed{u"ページの削除に失敗しました。", u"セクションの削除に失敗しました。"};
constexpr Wording kMoveFailed{u"ページの移動に失敗しました。", u"セクションの移動に失敗しました。"};
constexpr Wording kSingleDelete{u"２ページ以上の場合のみ削除可能です。 ", u"セクションが２つ以上の場合のみ削除可能です。 "};
constexpr Wording kKeysFailed{u"ページキーの取得に失敗しました。", u"セクションキーの取得に失敗しました。"};

// The opening of a question about the page on display: for page 3 it gives "現在表示中の3", and the
// caller goes on with "ページ目".
QString current(std::int32_t cur) { return QStringLiteral("現在表示中の") + QString::number(cur); }

}  // namespace

// Only the value 1 means pages; any other value is handled as a section form.
bool PageCommands::pageForm() const { return s_.g_lngStaticForm == 1; }

void PageCommands::m_subPageCommand(const QString& id) {
    const std::int32_t cur = s_.g_lngCurPage, count = s_.g_lngPageCount;
    const bool editable = s_.g_lngReportPrintMode != 1 && s_.g_lngReadOnly == 0;
    // Either id of a pair is accepted in either kind of form. What the command then does depends
    // on pageForm(), not on the id that was sent.
    const auto is = [&id](const char* page, const char* section) {
        return id == QLatin1String(page) || id == QLatin1String(section);
    };
    if (is("ID_PageNew", "ID_SectionNew")) {
        if (editable) addPage(cur, count);
    } else if (is("ID_PageCopy", "ID_SectionCopy")) {
        if (editable) copyPage(cur, count);
    } else if (is("ID_PageDelete", "ID_SectionDelete")) {
        if (editable) deletePage(cur, count);
    } else if (is("ID_PageUp", "ID_SectionUp")) {
        // The bounds here and in the next branch keep the target within 1 to count; movePage does
        // not check it again.
        if (editable && cur > 1) movePage(cur, cur - 1);
    } else if (is("ID_PageDown", "ID_SectionDown")) {
        if (editable && cur < count) movePage(cur, cur + 1);
    } else if (is("ID_PageKeyCopy", "ID_SectionNameCopy")) {
        // Allowed in a read-only form too, since it only reads the keys. The id decides the
        // wording of the success message and nothing else.
        copyKeys(count, id == QLatin1String("ID_PageKeyCopy"));
    } else if (is("ID_PageKeyChange", "ID_SectionNameChange")) {
        if (s_.g_lngReadOnly == 0) changeKey();
    }
}

void PageCommands::addPage(std::int32_t cur, std::int32_t count) {
    // At the limit or beyond it: a form read from a file may already hold more sections.
    if (!pageForm() && (count >= kMaxSections || pages_.VScrollPage().maximum() >= kMaxSections)) {
        show(kNoMoreSections, MessageIcon::Critical);
        return;
    }
    const QString what = pageForm() ? QStringLiteral("ページ") : QStringLiteral("セクション");
    if (!ask(current(cur) + QStringLiteral("ページ目の後ろに") + what + QStringLiteral("を追加します。よろしいですか？")))
        return;
    // The engine takes the number the new page will have: with page 2 current, the insertion is at
    // 3.
    const std::int32_t r = engine_.pageInsert(cur + 1);
    if (r < 0) {
        show(engineFailureText(QString::fromUtf16(pageForm() ? kInsertFailed.page : kInsertFailed.section), r),
             MessageIcon::Critical);
        return;
    }
    // count was read before the insertion, hence the + 1. The scroller refuses a value above its
    // maximum, so this comes before the page change.
    setScrollerMaximum(count + 1);
    if (pageForm()) {
        pages_.ChangePage(cur + 1, 1);
    } else {
        // The new section is named after the section before it.
        showInsertedSection(cur, count, engine_.pageKeyBytes(cur).value_or(QByteArray()));
    }
    pages_.SetPageList();
    s_.g_lngModified = 1;
}

void PageCommands::copyPage(std::int32_t cur, std::int32_t count) {
    // The same limit as in addPage, tested before the question so that the user is not asked about
    // a copy that cannot be made.
    if (!pageForm() && (count >= kMaxSections || pages_.VScrollPage().maximum() >= kMaxSections)) {
        show(kNoMoreSections, MessageIcon::Critical);
        return;
    }
    const QString question = pageForm() ? current(cur) + QStringLiteral("ページ目を複写します。よろしいですか？")
                                        : QStringLiteral("現在選択中のセクションを複写します。よろしいですか？");
    if (!ask(question)) return;
    SidePanelServices* panels = services_.neighbours.panels;
    if (!pageForm()) {
        // In a section form the selection is dropped, and the canvas redrawn without it, before
        // the engine copies the section.
        engine_.objectsUnselect();
        if (services_.neighbours.canvas) services_.neighbours.canvas->RedrawCanvas();
    }
    if (panels) panels->PutFormInfo(1);
    const std::int32_t r = engine_.pageCopy(cur);
    if (r < 0) {
        show(engineFailureText(QString::fromUtf16(pageForm() ? kCopyFailed.page : kCopyFailed.section), r),
             MessageIcon::Critical);
        if (panels) panels->PutFormInfo(0);
        return;
    }
    setScrollerMaximum(count + 1);
    if (pageForm()) {
        pages_.ChangePage(cur + 1, 1);
        if (panels) panels->PutFormInfo(0);
    } else {
        // The copy carries the copied section's key; it is named after it, byte for byte.
        const QByteArray key = engine_.pageKeyBytes(cur + 1).value_or(ConvertString(TrimBlanks(s_.g_strPageKey)));
        showInsertedSection(cur, count, key);
    }
    pages_.SetPageList();
    // The copy is a change of the form: without the flag, exit would drop it unasked.
    s_.g_lngModified = 1;
}

// Shared end of adding and copying a section. cur is the section before the new one, count the
// number before the insertion, and key the name from which the new one is derived.
void PageCommands::showInsertedSection(std::int32_t cur, std::int32_t count, const QByteArray& key) {
    if (CanvasServices* canvas = services_.neighbours.canvas) canvas->m_subSpltMoveDown(cur + 1, cur);
    if (services_.views) services_.views->alignSectionRuler();
    // The table of taken keys has to cover the new section as well, so count + 1 pages are
    // searched. The result is empty when no free key is found within MakeNewPageKey's tries.
    s_.g_strPageKey = fromCp932(MakeNewPageKey(engine_, count + 1, TrimAnsiBlanks(key)));
    if (CanvasServices* canvas = services_.neighbours.canvas) canvas->PutEngineInfo();
    // Titles are indexed from 0: the new section is number cur + 1, so its title has index cur.
    if (services_.views) services_.views->setSectionTitle(cur, s_.g_strPageKey);
}

void PageCommands::deletePage(std::int32_t cur, std::int32_t count) {
    // A form keeps at least one page or section.
    if (count <= 1) {
        show(QString::fromUtf16(pageForm() ? kSingleDelete.page : kSingleDelete.section), MessageIcon::Exclamation);
        return;
    }
    const QString question = pageForm() ? current(cur) + QStringLiteral("ページ目のフォームを削除します。よろしいですか？")
                                        : QStringLiteral("現在選択中のセクションを削除します。よろしいですか？");
    if (!ask(question)) return;
    // On success the result is more than a status: a page form shows the page with that number
    // next.
    const std::int32_t r = engine_.pageDelete(cur);
    if (r < 0) {
        show(engineFailureText(QString::fromUtf16(pageForm() ? kDeleteFailed.page : kDeleteFailed.section), r),
             MessageIcon::Critical);
        return;
    }
    setScrollerMaximum(count - 1);
    if (pageForm()) {
        pages_.ChangePage(r, 1);
    } else {
        if (CanvasServices* canvas = services_.neighbours.canvas) canvas->m_subSpltMoveUp(cur);
        if (services_.views) services_.views->alignSectionRuler();
    }
    pages_.SetPageList();
    s_.g_lngModified = 1;
}

// Moves a page to a neighbouring position. In a section form the stored heights trade places too,
// so that each height stays with its section.
void PageCommands::movePage(std::int32_t cur, std::int32_t to) {
    const std::int32_t r = engine_.pageMove(cur, to);
    if (r < 0) {
        show(engineFailureText(QString::fromUtf16(pageForm() ? kMoveFailed.page : kMoveFailed.section), r),
             MessageIcon::Critical);
        return;
    }
    if (pageForm()) {
        pages_.ChangePage(to, 1);
    } else {
        CanvasServices* canvas = services_.neighbours.canvas;
        auto& heights = s_.g_lngSectionHeight;
        // Section numbers start at 1, array indexes at 0: moving section 3 up to 2 gives i = 1 and
        // j = 2. A number below 1 would wrap to a huge unsigned value, which the test below also
        // keeps out.
        const std::size_t i = static_cast<std::size_t>(to - 1), j = static_cast<std::size_t>(cur - 1);
        if (i < static_cast<std::size_t>(kMaxSections) && j < static_cast<std::size_t>(kMaxSections)) {
            std::swap(heights[i], heights[j]);
            if (canvas) {
                canvas->SetSpltHeight(static_cast<std::int32_t>(i), heights[i]);
                canvas->SetSpltHeight(static_cast<std::int32_t>(j), heights[j]);
            }
            s_.LabelSize1 = heights[i];
        }
        // Every section on display (-1 in g_intSectionShown) is loaded again, because its place
        // may now hold other contents. LabelSize1 has to carry the height of the section being
        // loaded, so it is set before the scroller moves.
        for (std::int32_t k = 0; k < kMaxSections; ++k) {
            const std::size_t at = static_cast<std::size_t>(k);
            if (s_.g_intSectionShown[at] != -1) continue;
            s_.LabelSize1 = heights[at];
            if (canvas) canvas->g_subSpltSetSectionHeight(k, heights[at]);
            pages_.VScrollPage().setValue(k + 1);  // loads that section
            if (services_.views) services_.views->repaintSurface();
        }
        // The loop left the height of the last section it loaded here; the moved section is the
        // current one again.
        if (i < static_cast<std::size_t>(kMaxSections)) s_.LabelSize1 = heights[i];
        if (canvas) canvas->m_subSpltActivate(to - 1);
    }
    pages_.SetPageList();
    s_.g_lngModified = 1;
}

void PageCommands::copyKeys(std::int32_t count, bool pageKeyId) {
    // All or nothing: one unreadable key yields no text, and that ends in the same message as a
    // missing or refusing clipboard.
    const auto text = PageKeyListText(engine_, count);
    ClipboardPort* clipboard = services_.ports.clipboard;
    if (!text || !clipboard || !clipboard->setAnsiText(*text)) {
        show(QString::fromUtf16(pageForm() ? kKeysFailed.page : kKeysFailed.section), MessageIcon::Critical);
        return;
    }
    show(pageKeyId ? QStringLiteral("ページキーをコピーしました。") : QStringLiteral("セクションキーをコピーしました。"),
         MessageIcon::Information);
}

void PageCommands::changeKey() {
    if (services_.neighbours.textDialogs) services_.neighbours.textDialogs->showPageKeyForm(s_.g_strPageKey);
    s_.g_lngModified = 1;
}

// Lowering the maximum below the current value pulls the value down and fires the scroller's
// change handler: on page 5 of 5, a new maximum of 4 moves it to 4. The maximum is read back
// because the scroller raises it to its minimum if needed.
void PageCommands::setScrollerMaximum(std::int32_t maximum) {
    PageScroller& scroller = pages_.VScrollPage();
    scroller.setMaximum(maximum);
    scroller.setEnabled(scroller.maximum() != 1);
}

// Without a message port the answer counts as no, so a command that needs consent does nothing.
bool PageCommands::ask(const QString& question) {
    if (!services_.ports.messages) return false;
    return services_.ports.messages->show({question, kMessageTitle, MessageIcon::None, MessageButtons::YesNo}) ==
           MessageAnswer::Yes;
}

void PageCommands::show(const QString& text, MessageIcon icon) {
    if (services_.ports.messages) services_.ports.messages->show({text, kMessageTitle, icon, MessageButtons::Ok});
}

}  // namespace rpt::designer
