// The section view of a section form: the sections stand one below the other in one scrolled
// frame, each as a row of its own. The view keeps which sections are shown, their heights, its
// zoom and width, and where every control of every row stands; the window only creates, places
// and destroys the widgets it is told to (SectionRowsPort).
//
// A section is shown only once the engine has switched to it; its row's controls then follow the
// rows above it, and the rows below move to make room. The rulers of a section can be drawn only
// while the engine is on that section and holds its ruler contexts and height: showing the rulers
// therefore visits every shown section, pushing its settings, and ends on the current one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include <QString>

#include "designer/core/canvas/canvas_layout.h"  // kScrollBarThickness
#include "designer/core/canvas/canvas_view.h"
#include "designer/core/canvas/ruler_status.h"   // kRulerBackgroundColor
#include "designer/core/sections/section_geometry.h"

namespace rpt::designer {

struct DesignerState;
class EngineApi;
class MessagesPort;
class PageScroller;
class ScreenPort;

// Where a row's controls stand, in twips inside the base.
struct SectionRowPlace {
    bool shown = false;
    std::int32_t top = 0;  // the strip's and the close button's top; the title is 90 below
    std::int32_t width = 0;  // strip, title and splitter width; the close button sits at its right end
    std::int32_t surfaceLeft = 0, surfaceTop = 0, surfaceWidth = 0, surfaceHeight = 0;
    std::int32_t rulerHeight = 0;  // beside the surface, from its top
    bool rulerShown = false;
    std::int32_t splitterTop = 0;
    std::uint32_t titleColor = kResetTitleColor;  // the strip is painted the same
    QString caption;
    bool operator==(const SectionRowPlace&) const = default;
};

// One scroll bar of the frame.
struct SectionScrollPlace {
    bool shown = false;
    std::int32_t left = 0, top = 0, length = 0;
    std::int32_t maximum = 0, largeChange = 1, smallChange = 1, value = 0;
    bool operator==(const SectionScrollPlace&) const = default;
};

// The frame's own controls.
struct SectionFramePlace {
    bool baseShown = true;
    std::int32_t baseTop = 0, baseWidth = 0, baseHeight = 0;
    SectionScrollPlace vertical, horizontal;
    std::int32_t verticalFactor = 1;
    // pictSpltBar, following the mouse while a height is dragged.
    bool dragBarShown = false;
    std::int32_t dragBarTop = 0, dragBarWidth = 0;
    bool rulersShown = false;  // the horizontal ruler's frame and the corner square
    std::int32_t hRulerFrameWidth = 0;
    std::int32_t hRulerLeft = 0, hRulerWidth = 0;
    bool operator==(const SectionFramePlace&) const = default;
};

// The widgets of the view.
class SectionRowsPort {
public:
    virtual ~SectionRowsPort() = default;
    // pictSpltFrame's inside, twips.
    virtual std::int32_t frameWidth() const = 0;
    virtual std::int32_t frameHeight() const = 0;
    // The controls of row 1..19 with their ruler and entry boxes, made on show and destroyed on hide;
    // row 0's exist with the window and are only hidden.
    virtual void createRow(std::int32_t index) = 0;
    virtual void destroyRow(std::int32_t index) = 0;
    virtual void placeRow(std::int32_t index, const SectionRowPlace& place) = 0;
    virtual void placeFrame(const SectionFramePlace& place) = 0;
    // Repaints a row's vertical ruler (index) or the horizontal ruler (kHorizontalRulerIndex).
    virtual void refreshRuler(std::int32_t index) = 0;
    // The keyboard focus to the surface of the row.
    virtual void focusSurface(std::int32_t index) = 0;
};
inline constexpr std::int32_t kHorizontalRulerIndex = -1;

struct SectionViewServices {
    SectionRowsPort* rows = nullptr;
    MessagesPort* messages = nullptr;
    const ScreenPort* screen = nullptr;  // twips per pixel; 15 without one
    PageScroller* pageSelector = nullptr;  // VScrollPage
    // The current section's form information into the globals: 0, below 0 when refused.
    std::function<std::int32_t()> getFormFileInfo;
    // The two records of the section push, while the engine is on the section: the global
    // information with that section's ruler contexts, then the form information.
    std::function<void()> pushGlobalInfo, pushFormInfo;
    std::function<void()> setPageList;
    // ChangePage(n): the engine and the designer to section n, whose row it shows.
    std::function<void(std::int32_t n)> changePage;
    // Repaints the current surface (g_objCanvas).
    std::function<void()> refreshCanvas;
};

// The least height a drag leaves a section, twips at 100 %.
inline constexpr std::int32_t kLeastSectionHeight = 300;

// The message of a section index the view cannot hold; %1 is the form's section count.
inline const QString kTooManySectionsMessage =
    QStringLiteral("セクションは 20 個まで表示できます。このフォームのセクション数は %1 です。");

class SectionView final : public SectionCanvas {
public:
    SectionView(DesignerState& state, EngineApi& engine, SectionViewServices services);

    // Resets the view; with -1 shows section 1 with an empty key and the default height.
    void g_subSpltInit(std::int16_t fFirst);
    // Resets the view and shows no section.
    void g_subSpltClear();
    // Highlights section `no` when it is shown; else places its row and switches the engine to it.
    void m_subSpltShow(const QString& sLabel, std::int32_t no, std::int32_t lHeight);
    // Removes the row and closes the gap; the engine is not called.
    void m_subSpltHide(std::int32_t index);
    // The nearest shown index below `index`, -1 when none.
    std::int32_t m_lngfunSpltPrevShown(std::int32_t index) const;
    // Section `no` becomes current through the page selector.
    void m_subSpltActivate(std::int32_t no);
    void m_subSpltSetWidth(std::int32_t lwidth);
    // The view's own copy of a section's height, which a later show at another zoom reads.
    void SetSpltHeight(std::int32_t index, std::int32_t height);
    // The current section's scaled height, unrounded.
    double spltWinHeight() const;
    void m_subSpltLayout();
    // -1 shows the rulers, pushing every shown section; 0 hides them.
    void g_subSpltShowRuler(std::int16_t fShow);

    // Every shown row again at the zoom, the current one last.
    void m_subSpltSetScale(std::int32_t iscale);
    // Every shown section redrawn, the current one last.
    void g_subSpltRefresh();
    // After the engine inserted section a (view index k = a - 1): the rows from k on shown again
    // one index further, the new one current.
    void m_subSpltMoveDown(std::int32_t a, std::int32_t k);
    // After the engine removed section a (k = a - 1): the rows after it shown one index higher.
    void m_subSpltMoveUp(std::int32_t a, std::int32_t k);
    // The close button: the row leaves the view (never the last one) and a neighbour becomes current.
    void btnSpltEnd_Click(std::int32_t index);

    // A section's new height: its row resized, the rows below moved, the height sent to the engine
    // as the section's and the section made current.
    void g_subSpltSetSectionHeight(std::int32_t index, std::int32_t lHeight);
    // The splitter under a section's surface; y in twips from the splitter's top.
    void imgSplt_MouseDown(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y);
    void imgSplt_MouseMove(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y);
    void imgSplt_MouseUp(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y);
    // The drag strip above a title stands for the splitter of the nearest shown section above.
    void pictLblSpltWin_MouseDown(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y);
    void pictLblSpltWin_MouseMove(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y);
    void pictLblSpltWin_MouseUp(std::int32_t index, std::int16_t button, std::int16_t shift, float x, float y);
    bool dragging() const { return dragging_ == -1; }

    // The base hidden while many rows are rebuilt, shown again after.
    void setBaseShown(bool shown);
    // A shown row's title: a blank and the section key.
    void setTitle(std::int32_t index, const QString& key);
    // Both scroll bars back to 0.
    void resetScroll();
    // The horizontal ruler to the horizontal scroll position.
    void alignRuler();

    // The frame's events.
    void pictSpltFrame_Resize();
    void scrSpltHolz_Change(std::int32_t value);
    void scrSpltVert_Change(std::int32_t value);

    // SectionCanvas
    std::int32_t g_lngfunGetSpltWinWidth() override { return winWidth_; }
    // The canvas keeps whole twips.
    std::int32_t g_lngfunGetSpltWinHeight() override;
    void setSectionRulerWidth(std::int32_t width) override;
    void moveSectionRuler(std::int32_t left) override;
    void setSectionScrollValue(std::int32_t value) override;

    // The view's state.
    std::int32_t scale() const { return scale_; }
    std::int32_t rulerSize() const { return rulerSize_; }
    bool rulersShown() const { return ruler_ == -1; }
    std::int32_t spltHeight(std::int32_t index) const;
    const SectionRowPlace& row(std::int32_t index) const;
    const SectionFramePlace& frame() const { return frame_; }

private:
    static bool valid(std::int32_t index) { return index >= 0 && index < kViewSections; }
    bool shown(std::int32_t index) const;
    bool refused(std::int32_t index);
    void reset();
    void paintTitles(std::int32_t current);
    // Every shown row's vertical place from the heights, the zoom and the ruler size; the base's
    // height follows the last row.
    void stackRows();
    void placeHorizontally();
    void publish();
    void critical(const QString& text);
    std::int32_t twipsPerPixel() const;
    std::array<bool, kViewSections> shownFlags() const;
    std::array<std::int32_t, kViewSections> shownHeights() const;
    void pushSection(std::int32_t index);
    void changePage(std::int32_t n);
    void refreshCanvas();
    // Hides and shows every shown row again, the current one last.
    void reshow(bool refreshOnly);
    // The shown flags of indexes `from`..19, then those rows hidden from the last.
    std::array<bool, kViewSections> hideFrom(std::int32_t from);
    std::int32_t shownCount() const;

    DesignerState& s_;
    EngineApi& engine_;
    SectionViewServices services_;
    std::array<std::int32_t, kViewSections + 1> spltHeight_{};
    std::int32_t scale_ = 100;
    std::int32_t width_ = 0, winWidth_ = 0;
    std::int16_t ruler_ = 0;
    std::int32_t rulerSize_ = 0;
    std::array<SectionRowPlace, kViewSections> rows_{};
    std::array<bool, kViewSections> created_{};
    SectionFramePlace frame_;
    std::int16_t dragging_ = 0;
    float dragY_ = 0.0f;
    // A form with more sections than the view holds is told once per reset.
    bool tooManyTold_ = false;
};

}  // namespace rpt::designer
