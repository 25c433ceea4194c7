#include "designer/core/shell/tool_registry.h"

#include <algorithm>
#include <limits>
#include <optional>

#include <QFile>
#include <QStringDecoder>

#include "base/fileio.h"

namespace rpt::designer {
namespace {

// The layout file: a header line, one line per band and per tool (TAB-separated, captions
// percent-encoded UTF-8), and a closing line with the number of records, so a cut file is seen.
constexpr std::string_view kHeader = "rptedcore toolbar layout 1";

QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

std::optional<bool> flag(const QByteArray& field) {
    if (field == "1") return true;
    if (field == "0") return false;
    return std::nullopt;
}

bool isCheckTool(const QString& id) {
    const ToolDef* def = findTool(id.toStdString());
    return def && def->kind == ToolKind::Check;
}

// The drawing tools: the check entries of the 描画 menu, of which one at most shows pressed.
bool isDrawingTool(const QString& id) {
    const ToolDef* def = findTool(id.toStdString());
    return def && def->kind == ToolKind::Check && def->menu == "ID_Main5";
}

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString s = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return s;
}

}  // namespace

ToolRegistry::ToolRegistry() {
    for (const ToolDef& def : toolTable()) {
        ToolStateValues values;
        values.caption = text(def.caption);
        // The palette reset tool reaches no command: the built-in layout does not offer it.
        values.visible = def.id != "ID_DispPallette";
        tools_[text(def.id)] = values;
    }
    // The built-in layout shows the bands of the form-design mode, the mode a first start opens in;
    // the report bands show when their modes are entered.
    for (std::string_view band : bandNames()) bands_[text(band)] = band == "フォーム設計" || band == "描画ツール";
}

void ToolRegistry::removeView(ToolView* view) { views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end()); }

const ToolStateValues& ToolRegistry::tool(const QString& id) const {
    static const ToolStateValues none;
    auto it = tools_.find(id);
    return it == tools_.end() ? none : it->second;
}

#define RPT_TOOL_SETTER(method, member, type)                         \
    bool ToolRegistry::method(const QString& id, type value) {        \
        auto it = tools_.find(id);                                    \
        if (it == tools_.end()) return false;                         \
        if (it->second.member != value) {                             \
            it->second.member = value;                                \
            toolChanged(id);                                          \
        }                                                             \
        return true;                                                  \
    }
RPT_TOOL_SETTER(setEnabled, enabled, bool)
RPT_TOOL_SETTER(setVisible, visible, bool)
RPT_TOOL_SETTER(setCaption, caption, const QString&)
RPT_TOOL_SETTER(setColor, color, std::uint32_t)
RPT_TOOL_SETTER(setComboItems, comboItems, const QStringList&)
RPT_TOOL_SETTER(setComboIndex, comboIndex, std::int32_t)
RPT_TOOL_SETTER(setEditText, editText, const QString&)
#undef RPT_TOOL_SETTER

// Pressing one drawing tool releases the one pressed before: they show the one armed tool.
bool ToolRegistry::setState(const QString& id, std::int32_t state) {
    auto it = tools_.find(id);
    if (it == tools_.end()) return false;
    if (state == 1 && isDrawingTool(id))
        for (auto& [other, values] : tools_)
            if (other != id && values.state != 0 && isDrawingTool(other)) {
                values.state = 0;
                toolChanged(other);
            }
    if (it->second.state != state) {
        it->second.state = state;
        toolChanged(id);
    }
    return true;
}

bool ToolRegistry::bandVisible(const QString& band) const {
    auto it = bands_.find(band);
    return it != bands_.end() && it->second;
}

bool ToolRegistry::setBandVisible(const QString& band, bool visible) {
    auto it = bands_.find(band);
    if (it == bands_.end()) return false;
    if (it->second != visible) {
        it->second = visible;
        bandChanged(band);
    }
    return true;
}

void ToolRegistry::setRedraw(bool on) {
    redraw_ = on;
    if (on) deliver();
}

void ToolRegistry::refresh() { deliver(); }

void ToolRegistry::setControlEnabled(bool enabled) {
    if (controlEnabled_ == enabled) return;
    controlEnabled_ = enabled;
    for (ToolView* v : views_) v->controlEnabledChanged(enabled);
}

bool ToolRegistry::invoke(int dispatchId, std::intptr_t) {
    // The layout of this toolbar needs neither a re-measure after widening nor a re-anchor after
    // a section zoom: the view lays itself out.
    return dispatchId == kWidenedAgain || dispatchId == kSectionZoomed;
}

void ToolRegistry::toolChanged(const QString& id) {
    dirtyTools_.insert(id);
    if (redraw_) deliver();
}

void ToolRegistry::bandChanged(const QString& band) {
    dirtyBands_.insert(band);
    if (redraw_) deliver();
}

void ToolRegistry::deliver() {
    if (!dirtyTools_.empty()) {
        const std::set<QString> ids = std::move(dirtyTools_);
        dirtyTools_.clear();
        for (ToolView* v : views_) v->toolsChanged(ids);
    }
    if (!dirtyBands_.empty()) {
        const std::set<QString> bands = std::move(dirtyBands_);
        dirtyBands_.clear();
        for (ToolView* v : views_) v->bandsChanged(bands);
    }
}

void ToolRegistry::userClick(const QString& id) {
    auto it = tools_.find(id);
    if (it == tools_.end() || !controlEnabled_ || !it->second.enabled) return;
    // A drawing tool is pressed by the command it runs, which arms it (or keeps the armed one).
    const ToolDef* def = findTool(id.toStdString());
    if (def && def->kind == ToolKind::Check && !isDrawingTool(id)) setState(id, it->second.state == 1 ? 0 : 1);
    if (events_) events_->toolClick(id);
}

void ToolRegistry::userComboSelect(const QString& id, std::int32_t index) {
    if (!setComboIndex(id, index)) return;
    if (events_) events_->comboChange(id);
}

void ToolRegistry::userEditText(const QString& id, const QString& value) {
    if (!setEditText(id, value)) return;
    if (events_) events_->editChange(id);
}

void ToolRegistry::userCloseBand(const QString& band) {
    if (!setBandVisible(band, false)) return;
    if (events_) events_->bandModified(0, band);
}

void ToolRegistry::bandsRelaidOut() {
    if (events_) events_->bandModified(10, QString());
}

QByteArray ToolRegistry::saveLayout() const {
    QByteArray out(kHeader.data(), static_cast<qsizetype>(kHeader.size()));
    out += '\n';
    int records = 0;
    for (std::string_view name : bandNames()) {
        const QString band = text(name);
        out += "band\t" + band.toUtf8().toPercentEncoding() + '\t' + (bandVisible(band) ? "1" : "0") + '\n';
        ++records;
    }
    for (const ToolDef& def : toolTable()) {
        const ToolStateValues& t = tool(text(def.id));
        out += "tool\t" + QByteArray(def.id.data(), static_cast<qsizetype>(def.id.size())) + '\t' +
               (t.enabled ? "1" : "0") + '\t' + (t.visible ? "1" : "0") + '\t' + QByteArray::number(t.state) + '\t' +
               t.caption.toUtf8().toPercentEncoding() + '\n';
        ++records;
    }
    out += "end\t" + QByteArray::number(records) + '\n';
    return out;
}

bool ToolRegistry::loadLayout(const QByteArray& bytes) {
    if (bytes.size() > static_cast<qsizetype>(kMaxLayoutBytes) || !bytes.endsWith('\n')) return false;
    const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    if (lines.size() < 2 || lines.front() != QByteArray(kHeader.data(), static_cast<qsizetype>(kHeader.size()))) return false;
    // Everything is checked into copies first; the layout changes only when the whole file is good.
    std::map<QString, ToolStateValues> tools = tools_;
    std::map<QString, bool> bands = bands_;
    int records = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split('\t');
        if (f[0] == "end") {
            bool ok = false;
            if (i != lines.size() - 1 || f.size() != 2 || f[1].toInt(&ok) != records || !ok) return false;
            tools_ = std::move(tools);
            bands_ = std::move(bands);
            for (const auto& [id, values] : tools_) dirtyTools_.insert(id);
            for (const auto& [band, visible] : bands_) dirtyBands_.insert(band);
            if (redraw_) deliver();
            return true;
        }
        if (f[0] == "band" && f.size() == 3) {
            const auto name = strictUtf8(QByteArray::fromPercentEncoding(f[1]));
            const auto visible = flag(f[2]);
            if (!name || !visible || !bands.count(*name)) return false;
            bands[*name] = *visible;
        } else if (f[0] == "tool" && f.size() == 6) {
            const auto id = strictUtf8(f[1]);
            const auto enabled = flag(f[2]), visible = flag(f[3]), state = flag(f[4]);
            const auto caption = strictUtf8(QByteArray::fromPercentEncoding(f[5]));
            if (!id || !enabled || !visible || !state || !caption || !tools.count(*id)) return false;
            ToolStateValues& t = tools[*id];
            t.enabled = *enabled;
            t.visible = *visible;
            // A check mark shows what the settings, the form or the edit state hold (View switches,
            // zoom, paper, grid steps, the armed drawing tool), set before the layout is read; the
            // band tools follow the bands afterwards. A layout, the installed one included, never
            // unchecks them.
            if (!isCheckTool(*id)) t.state = *state ? 1 : 0;
            t.caption = *caption;
        } else {
            return false;
        }
        if (++records > static_cast<int>(toolTable().size() + bandNames().size()) * 4) return false;
    }
    return false;  // no closing line: the file was cut
}

bool ToolRegistry::saveLayoutFile(const QString& path) const {
    const QByteArray bytes = saveLayout();
    const QByteArray name = QFile::encodeName(path);
    return writeFileAtomically(std::string(name.constData(), static_cast<std::size_t>(name.size())),
                               {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())});
}

bool ToolRegistry::loadLayoutFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const auto bytes = readWholeFile(std::string(name.constData(), static_cast<std::size_t>(name.size())), kMaxLayoutBytes);
    if (!bytes) return false;
    return loadLayout(QByteArray(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size())));
}

}  // namespace rpt::designer
