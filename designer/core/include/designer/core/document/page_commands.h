// The page tools and section tools of the main window: add a page or section after the current
// one, copy it, delete it, move it up or down, copy every key to the clipboard and edit the key of
// the current one. The engine changes its page table; these commands ask the user, keep the
// limits, report failures and bring the page scroller, the page tree and the section view up to
// date.
#pragma once

#include <cstdint>

#include <QString>

#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"

namespace rpt::designer {

class DocumentPages;
class EngineApi;
class PageViewControls;
struct DesignerState;

// A section form holds at most this many sections.
inline constexpr std::int32_t kMaxSections = 20;

inline const QString kNoMoreSections = QStringLiteral("これ以上セクションを追加できません。");

struct PageCommandServices {
    Ports ports;
    Neighbours neighbours;
    PageViewControls* views = nullptr;
};

class PageCommands {
public:
    PageCommands(DesignerState& state, EngineApi& engine, DocumentPages& pages, const PageCommandServices& services)
        : s_(state), engine_(engine), pages_(pages), services_(services) {}

    // m_subPageCommand: the command of the tool id; other ids do nothing.
    void m_subPageCommand(const QString& id);

private:
    void addPage(std::int32_t cur, std::int32_t count);
    void copyPage(std::int32_t cur, std::int32_t count);
    void deletePage(std::int32_t cur, std::int32_t count);
    void movePage(std::int32_t cur, std::int32_t to);
    void copyKeys(std::int32_t count, bool pageKeyId);
    void changeKey();

    bool pageForm() const;
    // After a section was inserted at position cur + 1: the section view re-shows the sections
    // from it on, and the new section gets a unique name derived from `key`.
    void showInsertedSection(std::int32_t cur, std::int32_t count, const QByteArray& key);
    void setScrollerMaximum(std::int32_t maximum);
    bool ask(const QString& question);
    void show(const QString& text, MessageIcon icon);

    DesignerState& s_;
    EngineApi& engine_;
    DocumentPages& pages_;
    PageCommandServices services_;
};

}  // namespace rpt::designer
