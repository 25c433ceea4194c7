// The designer's settings store: every key of section "Startup" in one table, read into and written
// from the designer-wide variables in the table's order, the start-up guard of section "Init" and
// the installation folder of section "InstallDir". The store itself is the settings backend port.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class SettingsBackend;
class SidePanelServices;
class MessagesPort;
class PrinterPort;
class ScreenPort;
class ToolRegistry;

inline const QString kSectionStartup = QStringLiteral("Startup");
inline const QString kSectionInit = QStringLiteral("Init");
inline const QString kSectionInstallDir = QStringLiteral("InstallDir");

// The main window's placement and panel sizes, in twips.
struct WindowPlacement {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool operator==(const WindowPlacement&) const = default;
};

class MainWindowGeometry {
public:
    virtual ~MainWindowGeometry() = default;
    virtual WindowPlacement placement() const = 0;
    virtual void setPlacement(const WindowPlacement& placement) = 0;
    // The canvas frame SSPanelMainFrame; its new width also places the splitter.
    virtual std::int32_t canvasFrameWidth() const = 0;
    virtual void setCanvasFrameWidth(std::int32_t width) = 0;
    virtual std::int32_t canvasFrameHeight() const = 0;
    // The page panel SSPanelPage.
    virtual std::int32_t pagePanelHeight() const = 0;
    virtual void setPagePanelHeight(std::int32_t height) = 0;
    virtual bool pagePanelVisible() const = 0;
    virtual bool propertyPanelVisible() const = 0;
};

// What loading and saving the settings reach.
struct SettingsServices {
    SettingsBackend* store = nullptr;
    SidePanelServices* panels = nullptr;
    MessagesPort* messages = nullptr;
    PrinterPort* printer = nullptr;
    ScreenPort* screen = nullptr;
    MainWindowGeometry* window = nullptr;
    ToolRegistry* tools = nullptr;
};

enum class SettingType { Int, Str, Family, PaperDefaultsFlag, InstallMarker };
enum class SettingFamily { None, ColorPalette, PrintArea, LastFiles, PaletteColor, FreeSizeNames, FreeSizeValues };

// One row of the key list. A range with min > max is not checked; maxBytes 0: no byte limit.
struct SettingKey {
    int row;
    const char* key;  // the family's first key name for families
    SettingType type;
    std::int32_t& (*intRef)(DesignerState&);
    QString& (*strRef)(DesignerState&);
    std::int32_t defaultValue;
    std::int32_t min, max;
    int maxBytes;
    SettingFamily family;
    // A loaded value outside the range is brought to its nearest end rather than left at the
    // default: a count too high still loads the entries it counts.
    bool clamped = false;
};

// Rows 1 to 109 then the version-7 rows 110 to 114, in the order they are read and written.
std::span<const SettingKey> settingKeys();
// Gives every key of the table its default value (directories, tables and the printer resolution
// are the global defaults' to set).
void applySettingDefaults(DesignerState& s);

// Mode 1 saves, any other mode loads. 0 done; -1 failed (missing key, the text "ERROR" or a store
// error; the variable is left as it was). An integer text that does not convert leaves the value
// and still gives 0.
std::int32_t AccessSettingInt(SettingsBackend& store, std::int32_t mode, const QString& key, std::int32_t& value);
std::int32_t AccessSettingStr(SettingsBackend& store, std::int32_t mode, const QString& key, QString& value);
std::int32_t AccessInitSettingInt(SettingsBackend& store, std::int32_t mode, const QString& key, std::int32_t& value);

// Rows 1..109 with the woven steps, then AccessV7Settings and SetPageExtent; 0. On load a value
// outside its documented range keeps the value in memory, and a stored Install of 1 ends the load
// after row 90.
std::int32_t AccessAllSettings(DesignerState& s, const SettingsServices& services, std::int32_t mode);
void AccessV7Settings(DesignerState& s, SettingsBackend& store, std::int32_t mode);
void LoadAllSettings(DesignerState& s, const SettingsServices& services);
// Rewrites section "Startup"; false when the store could not be written (the file stays as it was).
bool SaveAllSettings(DesignerState& s, const SettingsServices& services);

// The installation folder without one trailing "/" or "\"; the program's own folder when the
// store has none.
QString GetInstallDir(const SettingsBackend& store, const QString& programFolder);

// The decimal text of a signed 32-bit integer (an optional minus sign and digits), else nullopt.
std::optional<std::int32_t> parseSettingInt(const QString& text);

}  // namespace rpt::designer
