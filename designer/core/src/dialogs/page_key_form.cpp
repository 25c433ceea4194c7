#include "designer/core/dialogs/page_key_form.h"

#include <algorithm>

#include "designer/core/common/ansi_text.h"
#include "designer/core/common/ports.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {

namespace {

// A section form has at most 20 sections; keys beyond are never read.
constexpr std::int32_t kMaxSections = 21;

}  // namespace

QString StoredPageKey(const QString& typed) { return PushedText(typed, kPageKeyBytes); }

QString PageKeyForm::caption() const { return s_.g_lngStaticForm != 0 ? kPageKeyCaption : kSectionKeyCaption; }

bool PageKeyForm::okEnabled() const { return s_.g_lngReadOnly == 0; }

bool PageKeyForm::keyTakenByAnotherSection(const QString& key) {
    const std::int32_t count = std::min(s_.g_lngPageCount, kMaxSections);
    for (std::int32_t n = 1; n <= count; ++n) {
        if (n == s_.g_lngCurPage) continue;
        // A key that cannot be read takes no key away.
        const auto stored = services_.engine.getPageKey(n);
        if (stored && TrimBlanks(*stored) == key) return true;
    }
    return false;
}

bool PageKeyForm::CommandOk_Click(const QString& typed) {
    if (s_.g_lngReportPrintMode == 1) return false;
    // Compared exactly as it will be stored, so "A " cannot pass beside "A" and then become it.
    const QString key = StoredPageKey(typed);
    const bool sectionForm = s_.g_lngStaticForm == 0;
    if (sectionForm && keyTakenByAnotherSection(key)) {
        services_.messages.show({kSectionKeyTaken, kSectionKeyTitle, MessageIcon::None, MessageButtons::Ok});
        return false;
    }
    s_.g_strPageKey = key;
    services_.engine.putFormInfo(PushedFormInfo(s_));  // the engine reports its own failures
    s_.g_lngModified = 1;
    if (services_.setPageList) services_.setPageList();
    if (sectionForm && services_.reopenSection) services_.reopenSection();
    return true;
}

}  // namespace rpt::designer
