// The state of the main window's tools and bands behind their string ids: what the toolbar control
// of the designer offers its code. Changes made through the setters are the program's and raise no
// click; the user's actions arrive through the user* calls, which flip a check tool's state before
// the click is reported (not a drawing tool's: the command it runs presses it). Views (the Qt menus
// and toolbars) observe the registry; while redraw is off, their updates wait for redraw to return
// or for refresh().
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "designer/core/shell/tool_table.h"

namespace rpt::designer {

// The events that reach the designer's handlers.
class ToolEvents {
public:
    virtual ~ToolEvents() = default;
    virtual void toolClick(const QString& id) = 0;
    virtual void comboChange(const QString& id) = 0;
    virtual void editChange(const QString& id) = 0;
    // code 0: the user closed the band; 10: the bands were laid out again.
    virtual void bandModified(int code, const QString& band) = 0;
};

// What a view of the registry is told.
class ToolView {
public:
    virtual ~ToolView() = default;
    virtual void toolsChanged(const std::set<QString>& ids) = 0;
    virtual void bandsChanged(const std::set<QString>& bands) = 0;
    virtual void controlEnabledChanged(bool enabled) = 0;
};

struct ToolStateValues {
    bool enabled = true;
    bool visible = true;
    std::int32_t state = 0;  // 1 pressed or checked
    QString caption;
    std::uint32_t color = 0;
    QStringList comboItems;
    std::int32_t comboIndex = -1;
    QString editText;
    bool operator==(const ToolStateValues&) const = default;
};

class ToolRegistry {
public:
    // Dispatch ids of the operations the designer calls by number.
    static constexpr int kWidenedAgain = 1122;     // after a narrow window is widened again
    static constexpr int kSectionZoomed = 1125;    // after a section-form zoom
    // Layout files larger than this are not layouts this program wrote.
    static constexpr std::size_t kMaxLayoutBytes = 256 * 1024;

    ToolRegistry();

    void setEvents(ToolEvents* events) { events_ = events; }
    void addView(ToolView* view) { views_.push_back(view); }
    void removeView(ToolView* view);

    bool has(const QString& id) const { return tools_.count(id) != 0; }
    // Tool properties; an unknown id reads as a default tool and ignores writes (false).
    const ToolStateValues& tool(const QString& id) const;
    bool setEnabled(const QString& id, bool enabled);
    bool setVisible(const QString& id, bool visible);
    bool setState(const QString& id, std::int32_t state);
    bool setCaption(const QString& id, const QString& caption);
    bool setColor(const QString& id, std::uint32_t color);
    bool setComboItems(const QString& id, const QStringList& items);
    bool setComboIndex(const QString& id, std::int32_t index);
    bool setEditText(const QString& id, const QString& text);

    bool hasBand(const QString& band) const { return bands_.count(band) != 0; }
    bool bandVisible(const QString& band) const;
    bool setBandVisible(const QString& band, bool visible);

    // The redraw switch (dispatch property 1009): off collects view updates, on delivers them.
    void setRedraw(bool on);
    bool redraw() const { return redraw_; }
    // Delivers collected updates now, whatever the redraw switch says.
    void refresh();
    // Enabled of the whole control.
    void setControlEnabled(bool enabled);
    bool controlEnabled() const { return controlEnabled_; }
    // The numbered operations 1122 and 1125: accepted and without effect here; other ids: false.
    bool invoke(int dispatchId, std::intptr_t argument);

    // The user's actions, reported by the views.
    void userClick(const QString& id);
    void userComboSelect(const QString& id, std::int32_t index);
    void userEditText(const QString& id, const QString& text);
    void userCloseBand(const QString& band);
    void bandsRelaidOut();

    // The whole layout (tools, bands, captions) in the layout file's format.
    QByteArray saveLayout() const;
    // Applies a layout; false, changing nothing, for a layout that is malformed, truncated, too
    // large or names a tool or band that does not exist.
    bool loadLayout(const QByteArray& bytes);
    // The same for files; a missing or unreadable file is false and leaves the layout.
    bool saveLayoutFile(const QString& path) const;
    bool loadLayoutFile(const QString& path);

private:
    void toolChanged(const QString& id);
    void bandChanged(const QString& band);
    void deliver();

    std::map<QString, ToolStateValues> tools_;
    std::map<QString, bool> bands_;
    ToolEvents* events_ = nullptr;
    std::vector<ToolView*> views_;
    std::set<QString> dirtyTools_, dirtyBands_;
    bool redraw_ = true;
    bool controlEnabled_ = true;
};

}  // namespace rpt::designer
