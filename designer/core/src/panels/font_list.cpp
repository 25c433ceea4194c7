/*
 * Fills the font name, size and width ratio lists and selects the entries that match the current
 * text attributes. SetFontList asks the engine for the font count and total name length first,
 * since the length is needed to fetch the names. AddFileFonts appends further fonts to the lists
 * it is given.
 */
#include "designer/core/panels/font_list.h"

#include "designer/core/common/held_flag.h"
#include "designer/core/common/item_readers.h"
#include "designer/core/common/list_controls.h"
#include "designer/core/common/numbers.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::int32_t kFirstSize = 1, kLastSize = 200;
constexpr std::int32_t kFirstRatio = 25, kLastRatio = 400, kRatioStep = 5;

// An index the list does not have is skipped, as a failing statement would be.
void selectIfListed(ListControl& list, std::int32_t index) {
    if (index >= 0 && index < list.count()) list.setListIndex(index);
}

void fail(MessagesPort& messages, const QString& text) {
    messages.show({text, kMessageTitle, MessageIcon::Critical, MessageButtons::Ok});
}

}  // namespace

void SetFontList(DesignerState& s, EngineApi& engine, MessagesPort& messages, const FontChoiceLists& lists) {
    std::int32_t count = 0, totalLength = 0;
    if (engine.getEnumFonts(count, totalLength) != 0 || count < 1) {
        fail(messages, kFontListFailed);
        return;
    }
    const std::optional<QString> names = engine.fontNames(totalLength);
    if (!names) {
        fail(messages, kFontNamesFailed);
        return;
    }

    // Held until the function returns, covering the filling and selecting of all three lists.
    const HeldFlag held(s.g_intToolSuppress);
    TextAttributes& t = s.g_lngTextAttr;
    if (ListControl* fonts = lists.fontName) {
        fonts->clear();
        std::int32_t position = 1, listed = 0;
        bool defaultFound = false;
        // GetNextCsvItem moves position on past the item it returns; the loop ends at the count or
        // at the end of the string, whichever comes first.
        for (; listed < count && position <= names->size(); ++listed) {
            const QString face = GetNextCsvItem(position, *names);
            fonts->addItem(face);
            // A FontNo of 0 counts as not chosen and is replaced by the default face's index, if
            // that face is listed.
            if (t.FontNo == 0 && !defaultFound && face == kDefaultFontFace) {
                t.FontNo = listed;
                defaultFound = true;
            }
        }
        // Measured against the fonts listed, so a short listing still selects a font.
        selectIfListed(*fonts, t.FontNo < listed ? t.FontNo : 0);
    }
    if (ListControl* sizes = lists.fontSize) {
        sizes->clear();
        for (std::int32_t size = kFirstSize; size <= kLastSize; ++size) sizes->addItem(QString::number(size));
        // FontSize is in tenths: 105 gives 10.5, rounds to the even 10 and selects index 9, the
        // entry "10".
        selectIfListed(*sizes, roundHalfEvenOr(t.FontSize / 10.0, 0) - 1);
    }
    if (ListControl* ratios = lists.widthRatio) {
        ratios->clear();
        for (std::int32_t ratio = kFirstRatio; ratio <= kLastRatio; ratio += kRatioStep)
            ratios->addItem(QString::number(ratio));
        // Entries start at 25 in steps of 5, so 100 gives 20 - 5 = 15, the entry "100". The
        // fallback -1 selects nothing.
        selectIfListed(*ratios, roundHalfEvenOr(t.YokoBai / 5.0 - 5.0, -1));
    }
}

void AddFileFonts(EngineApi& engine, std::int32_t count, std::initializer_list<ListControl*> lists) {
    if (count <= 0) return;
    const std::optional<QString> faces = engine.addFontRead(count);
    if (!faces) return;
    std::int32_t position = 1;
    for (std::int32_t i = 0; i < count; ++i) {
        // The asterisk sets these entries apart from the names SetFontList adds.
        const QString name = QLatin1Char('*') + GetNextCsvItem(position, *faces);
        for (ListControl* list : lists)
            if (list) list->addItem(name);
    }
}

}  // namespace rpt::designer
