// Fonts of the runtime: the configuration file that maps the designer's face names to metrics
// files, PDF families and TrueType files; font selection; text measurement with the metrics.
#pragma once

#include <cstdint>
#include <string>

#include "device/devicestate.h"

namespace rpt::device {

// Reads the setting lines of the configuration file named in the device state; 0, -1002 when the
// file does not open, or the first non-zero result of a setting.
int g_intfunReadFontInfo(DeviceState& d);

// Looks a face up in the configuration file: 0, -2 (no file), -3 (incomplete line), -4 (no line
// and no fallback), or the embedding setting's code.
int g_intfunGetFontInfo(DeviceState& d, const std::string& face, std::string& metricsFile, std::string& family,
                        std::string& trueTypeFile);

// Selects the font for the following text calls: 0, -1, -2 or -124.
int g_intfunCreateFont(DeviceState& d, int height, int width, int escapement, int orientation, int weight, int italic,
                       int underline, int strikeOut, int charSet, int outPrecision, int clipPrecision, int quality,
                       int pitchAndFamily, const char* face, int pitch, int size);

void m_subInitFontInfo(DeviceState& d);
int g_intfunOpenFontInfo(DeviceState& d, const std::string& path, std::FILE** file, FontInfoHeader* header);
int g_intfunCloseFontInfo(std::FILE** file);

// Finds `name` under `folder`, depth first; 1 with the path, else 0.
int searchFileSub(const std::string& folder, const std::string& name, std::string& out);

// Advance of one character in metrics units.
unsigned g_intfunGetFontSizeW(const char16_t* unit, int style, std::FILE** file, const FontInfoHeader& header);
unsigned g_intfunGetFontSize(const char* sjis, int bytes, int style, std::FILE** file, const FontInfoHeader& header);

struct TextSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};
// Extents in 1/320 point, and in device pixels at `dpi` for the Dpi variant.
int g_intfunGetTextExtentPoint32(DeviceState& d, const char* sjis, int bytes, TextSize* size);
int g_intfunGetTextExtentPoint32W(DeviceState& d, const char16_t* units, int count, TextSize* size);
int g_intfunGetTextExtentPoint32Dpi(DeviceState& d, int dpi, const char* sjis, int bytes, TextSize* size);
int g_intfunGetFontWidth(DeviceState& d, int dpi, const char* sjis);

// Draws Shift-JIS text at (x, y) with the selected font; 0, or -1 when a single character has no
// glyph (recorded in the device state).
int g_intfunTextOut(DeviceState& d, int dpi, int x, int y, int a, int b, const char* sjis, int bytes);

// Writes an "Error : " line to the job's error file (or standard error) in the job's text code.
void writeError(DeviceState& d, const std::string& message);

}  // namespace rpt::device
