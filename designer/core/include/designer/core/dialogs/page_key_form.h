// The page and section key dialog (PageKeyForm) without widgets: the current page's or section's
// key edited and stored with the rest of its form information. Section keys must differ from one
// another (a printing program chooses a section by its key); page keys are not tested.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

namespace rpt::designer {

class EngineApi;
class MessagesPort;
struct DesignerState;

inline const QString kPageKeyCaption = QStringLiteral("ページキーの指定");
inline const QString kSectionKeyCaption = QStringLiteral("セクションキーの指定");
inline const QString kSectionKeyTaken = QStringLiteral("セクションキーが重複しています。");
inline const QString kSectionKeyTitle = QStringLiteral("ｾｸｼｮﾝｷｰの指定");
inline constexpr int kPageKeyMaxChars = 32;

// The key as it is stored: blanks trimmed at both ends, cut at a character boundary within 32
// CP932 bytes.
QString StoredPageKey(const QString& typed);

struct PageKeyServices {
    EngineApi& engine;
    MessagesPort& messages;
    std::function<void()> setPageList;           // SetPageList
    std::function<void()> reopenSection;  // ChangePage(the page bar's value, 1): the title shows the key
};

class PageKeyForm {
public:
    PageKeyForm(DesignerState& state, PageKeyServices services) : s_(state), services_(std::move(services)) {}

    // The Load event's caption and OK button.
    QString caption() const;
    bool okEnabled() const;

    // Stores the typed key; true when the dialog unloads, false when it stays (report-print mode,
    // a section key another section has).
    bool CommandOk_Click(const QString& typed);

private:
    bool keyTakenByAnotherSection(const QString& key);

    DesignerState& s_;
    PageKeyServices services_;
};

}  // namespace rpt::designer
