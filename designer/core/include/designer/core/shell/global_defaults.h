// The first values of every designer-wide variable, given once at start-up before the stored
// settings are loaded: the paper and print-area tables, the line-break sets, the folders derived
// from the installation folder, the printer resolution and the idle state.
#pragma once

#include <array>
#include <cstdint>

#include <QString>

namespace rpt::designer {

struct DesignerState;
class SettingsBackend;
class SidePanelServices;
class PrinterPort;

struct PaperDimensions {
    std::int32_t width, height;  // portrait, twips
};
// PaperSizeTable: rows by paper code - 1 (codes 1..11; code 12 shares row 11).
const std::array<PaperDimensions, 11>& PaperSizeTable();

// The characters not allowed at the start and at the end of a line.
const QString& defaultKinsokuHead();
const QString& defaultKinsokuTail();

struct GlobalDefaultsServices {
    SettingsBackend* store = nullptr;
    SidePanelServices* panels = nullptr;
    PrinterPort* printer = nullptr;
    QString programFolder;  // the installation folder when the store names none
    // For an installation folder this user cannot write: the user's XDG runtime folder
    // ($XDG_RUNTIME_DIR) when it exists, else the user's XDG cache folder.
    QString cacheFolder;
    QString runtimeFolder;
};

// The designer's work folder for a user who cannot write into the installation folder:
// "TamberReportRev20" in the runtime folder when that exists, else in the cache folder; empty when
// neither is known.
QString PerUserWorkFolder(const GlobalDefaultsServices& services);

void InitGlobalDefaults(DesignerState& s, const GlobalDefaultsServices& services);

}  // namespace rpt::designer
