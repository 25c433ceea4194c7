// The parts library window: a grid of thumbnails, each with its caption box, over the parts table;
// the parts are drawn by an engine context of the window's own, which holds one part at a time.
// Modeless and without an owner, beside the main window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <QImage>
#include <QMainWindow>
#include <QPlainTextEdit>

#include "designer/core/common/ports.h"
#include "designer/core/parts/parts_layout.h"
#include "designer/core/parts/parts_library.h"
#include "designer/core/parts/parts_table.h"

class QAction;
class QScrollBar;
class QLabel;

namespace rpt::designer {
class DialogRegistry;
class EngineApi;
class SidePanelServices;
struct DesignerState;
}  // namespace rpt::designer

namespace rpt::designer::ui {

// What lasts for the whole run of the designer, across the window's loads.
struct PartsState {
    parts::PartsTable table;
    std::int32_t g_lngPartsSelected = 0;  // the slot last focused; -1 after a delete
    bool g_intPartsPlaced = false;        // centred over the main window once
};

struct PartsWindowServices {
    DesignerState& state;
    EngineApi& document;  // the document's context: its fonts, and where parts come from and go
    Ports ports;
    SidePanelServices* panels = nullptr;  // lists the fonts a parts file adds to the document
    QWidget* mainWindow = nullptr;        // the window is centred over it at its first load
};

// One thumbnail: a white picture the engine draws into through a device context; the picture is
// kept, so repainting draws no part again.
class PartsThumbnail final : public QWidget {
    Q_OBJECT
public:
    PartsThumbnail(int width, int height, int dpi, QWidget* parent);
    ~PartsThumbnail() override;
    std::int32_t dc() const { return dc_; }
    const QImage& image() const { return image_; }
    void clearToWhite();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    std::int32_t dc_ = 0;
};

class PartsWindow final : public QMainWindow, private parts::PartsWindowView {
    Q_OBJECT
public:
    static constexpr int kCaptionMaxChars = 30;
    inline static const QString kHelpTopic = QStringLiteral("パーツ登録00000042.htm");

    PartsWindow(PartsState& state, const PartsWindowServices& services);
    ~PartsWindow() override;

    // Whether the load got its engine context and fonts; a window that did not draws nothing.
    bool loaded() const { return loaded_; }
    parts::PartsLibrary& library() { return *library_; }
    std::int32_t partsEngineHandle() const;

    // The Edit and Help menus' commands.
    void paste();
    void copy();
    void cut();
    void insertSlot();
    void help();

    // What the window shows, for tests.
    const parts::PartsGrid& grid() const { return grid_; }
    std::int32_t shownCount() const { return shown_; }
    std::int32_t topSlot() const { return topSlot_; }
    std::int32_t current() const { return current_; }
    PartsThumbnail* thumbnail(int i) const { return thumbnails_.at(static_cast<std::size_t>(i)); }
    QPlainTextEdit* captionBox(int i) const { return captions_.at(static_cast<std::size_t>(i)); }
    QScrollBar* scrollBar() const { return scroll_; }
    QLabel* fileLabel() const { return fileLabel_; }
    QAction* action(const QString& name) const;
    std::array<QAction*, 8> recentActions() const { return recent_; }
    int twipsPerPixel() const { return tpp_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // PartsWindowView.
    void FormCreate(std::int32_t n) override;
    void setFileLabel(const QString& path) override;
    void setRecentFiles(const std::array<QString, 6>& entries) override;
    void bringToFront() override;

    void load();
    void buildMenus();
    void CreatePicture(std::int32_t count);
    void ScrollParts();
    void DrawAllParts();
    // Draws the part text into thumbnail g_lngPartsCurrent, scaled and centred.
    void DrawParts(const QByteArray& partText, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void ensureItems(std::int32_t count);
    // Thumbnail or caption box i took the focus.
    void gotFocus(int i);
    int indexOf(QObject* widget) const;
    void message(const QString& text, MessageIcon icon) const;
    std::int32_t twips(int pixels) const { return pixels * tpp_; }
    int pixels(std::int32_t twips) const { return tpp_ > 0 ? twips / tpp_ : twips; }

    PartsState& s_;
    parts::PartsTable& table_;
    PartsWindowServices services_;
    std::unique_ptr<EngineApi> engine_;  // the window's own context
    std::unique_ptr<parts::PartsLibrary> library_;
    int tpp_ = 15;
    int dpi_ = 96;
    bool loaded_ = false;
    QImage reference_;  // measured on, as the screen
    std::int32_t referenceDc_ = 0;

    QWidget* client_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QWidget* labelPanel_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    std::vector<PartsThumbnail*> thumbnails_;
    std::vector<QPlainTextEdit*> captions_;
    std::array<QAction*, 8> recent_{};
    std::vector<std::pair<QString, QAction*>> actions_;

    parts::PartsGrid grid_;
    std::int32_t shown_ = 0, topSlot_ = 0, current_ = -1;
    bool laying_ = false;  // programmatic changes run no handler
};

struct DialogOpenerParts;
inline const QString kPartsWindowName = QStringLiteral("Parts");
inline const QString kPartsUnloadName = QStringLiteral("Parts.unload");

// Registers kPartsWindowName, which shows the window (loading it when it is not open) and
// kPartsUnloadName, which closes it when it is open. The parts table and the window's lasting state
// live as long as the registration; without messages nothing is registered.
void registerPartsWindow(DialogRegistry& registry, const DialogOpenerParts& parts);

}  // namespace rpt::designer::ui
