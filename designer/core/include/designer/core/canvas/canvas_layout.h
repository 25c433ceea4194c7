// Where the controls of the canvas area stand inside the main panel, as a pure function of the
// panel's size, the ruler display, the window mode and the screen's twips per pixel.
//
// All values are twips. A width or height may come out negative for a panel too small to hold the
// controls; the window that applies the layout shows such a control with no extent.
#pragma once

#include <cstdint>
#include <optional>

namespace rpt::designer {

struct TwipsRect {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    std::int32_t right() const { return left + width; }
    std::int32_t bottom() const { return top + height; }
    bool operator==(const TwipsRect&) const = default;
};

struct TwipsPoint {
    std::int32_t x = 0, y = 0;
    bool operator==(const TwipsPoint&) const = default;
};

// Thickness of both rulers; the engine is told the same value.
inline constexpr std::int32_t kRulerThickness = 276;
// Thickness of the scroll bars and of the page selector.
inline constexpr std::int32_t kScrollBarThickness = 240;
// The main panel sits this far inside its frame on every side.
inline constexpr std::int32_t kMainPanelInset = 15;

struct CanvasLayoutInput {
    std::int32_t panelWidth = 0, panelHeight = 0;  // SSPanelMain
    bool rulersShown = true;                        // tool ID_DispRuler checked
    std::int32_t reportPrintMode = 0;               // g_lngReportPrintMode
    bool sectionForm = false;                       // g_lngStaticForm = 0
    std::int32_t twipsPerPixel = 15;                // the screen's, in x
    std::int32_t labelXYWidth = 0;                  // LabelXY as its text makes it
    std::int32_t labelPageCountWidth = 0;           // LabelPageCount likewise
};

struct CanvasLayout {
    // The ruler frames are placed only while the rulers are shown; otherwise they stay put.
    std::optional<TwipsRect> hRulerFrame, vRulerFrame;
    std::optional<TwipsRect> sectionHRulerFrame;  // section forms only
    TwipsRect viewport;                           // PictureFrame
    TwipsRect statusPanel;                        // PanelXY
    std::optional<TwipsRect> pageSelector;        // VScrollPage; empty: hidden (report print)
    TwipsRect vScroll, hScroll;
    TwipsPoint labelXY, labelXY2, labelPageCount;  // inside PanelXY
    bool operator==(const CanvasLayout&) const = default;
};

CanvasLayout LayoutCanvasArea(const CanvasLayoutInput& in);

// SSPanelMain inside its frame SSPanelMainFrame of that size.
TwipsRect MainPanelInFrame(std::int32_t frameWidth, std::int32_t frameHeight);

}  // namespace rpt::designer
