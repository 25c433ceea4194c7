/*
 * Keeps the contents of the file information dialog in a working copy, c_, apart from the designer
 * state. open() fills the copy and must come first; typing, flags and defaults change only the
 * copy. ok() writes it to the state and then refreshes the canvas, page list, panels and tools,
 * while cancel() compares the two to see whether a question is needed. The services are optional
 * pointers that are tested before use.
 */
#include "designer/core/dialogs/file_info_dialog.h"

#include <exception>
#include <functional>

#include "designer/core/canvas/dirty_rect.h"
#include "designer/core/common/ansi_text.h"
#include "designer/core/common/key_filters.h"
#include "designer/core/common/neighbours.h"
#include "designer/core/common/ports.h"
#include "designer/core/document/document_pages.h"
#include "designer/core/engine/engine_api.h"
#include "designer/core/engine/engine_settings_push.h"
#include "designer/core/shell/global_defaults.h"
#include "designer/core/shell/tool_registry.h"
#include "designer/core/state/designer_state.h"

namespace rpt::designer {
namespace {

constexpr std::int16_t kEnterKey = 13;

// A step of OK that fails is skipped; the next one runs.
void step(const std::function<void()>& action) {
    // Only exceptions derived from std::exception are swallowed; another type would still leave
    // ok().
    try {
        action();
    } catch (const std::exception&) {
    }
}

QString& boxText(std::array<QString, kFileInfoBoxCount>& text, FileInfoBox box) {
    return text[static_cast<std::size_t>(box)];
}

}  // namespace

// The limits count CP932 bytes, not characters, as LimitKeyLength and AcceptsLimitedText measure
// them. The final 0 is reached only by a value outside the enum, and both of those read it as no
// limit.
std::int32_t FileInfoByteLimit(FileInfoBox box) {
    switch (box) {
    case FileInfoBox::FormName:
        return kFormNameBytes;
    case FileInfoBox::Creator:
        return kFormCreatorBytes;
    case FileInfoBox::Description:
        return kFormDescriptionBytes;
    case FileInfoBox::KinsokuHead:
        return kKinsokuHeadBytes;
    case FileInfoBox::KinsokuTail:
        return kKinsokuTailBytes;
    }
    return 0;
}

FileInfoDialog::FileInfoDialog(DesignerState& state, EngineApi& engine, const FileInfoServices& services)
    : s_(state), engine_(engine), services_(services) {}

void FileInfoDialog::open() {
    // Read before the next line sets the flag, so only the first opening for this state is
    // centred.
    centred_ = s_.g_lngFileInfoPlaced == 0;
    s_.g_lngFileInfoPlaced = 1;
    c_.okEnabled = s_.g_lngReadOnly == 0;
    // boxText picks an element by the enum's value, so this order must match that of FileInfoBox.
    c_.text = {s_.g_strFormName, s_.g_strFormCreator, s_.g_strFormDescription, s_.KinsokuCharHead,
               s_.KinsokuCharTail};
    c_.fontPath = s_.FontPath != 0;
    c_.colorMode = s_.ColorMode != 0;
    c_.printMode = s_.PrintMode != 0;
}

// The caller supplies the size, and the designed rectangle only the position. On a centred opening
// CenterFormOnOwner replaces that position; on later ones it is used as it stands.
WindowRect FileInfoDialog::place(const WindowRect& owner, std::int32_t width, std::int32_t height,
                                 const ScreenMetrics& screen) const {
    const WindowRect designedPlace{kFileInfoDesignedRect.left, kFileInfoDesignedRect.top, width, height};
    return centred_ ? CenterFormOnOwner(owner, designedPlace, screen) : designedPlace;
}

// Judges the whole resulting text, so pasted text meets the limit as well, and so do characters
// without a CP932 form. A refusal leaves the working copy as it was.
bool FileInfoDialog::editText(FileInfoBox box, const QString& text) {
    if (!AcceptsLimitedText(text, FileInfoByteLimit(box))) return false;
    boxText(c_.text, box) = text;
    return true;
}

// Enter is consumed and answered with the next focus. Other keys go through LimitKeyLength, which
// sets key to 0 when the box is full; the result is then nullopt and the focus stays.
std::optional<FileInfoFocus> FileInfoDialog::keyPress(FileInfoBox box, std::int16_t& key) const {
    if (key == kEnterKey) {
        key = 0;
        // The last box leads to OK, or to Cancel when a read-only state has disabled OK.
        if (box == FileInfoBox::KinsokuTail) return c_.okEnabled ? FileInfoFocus::Ok : FileInfoFocus::Cancel;
        // Relies on FileInfoFocus listing the boxes with the same values as FileInfoBox, so that
        // adding 1 names the next one.
        return static_cast<FileInfoFocus>(static_cast<int>(box) + 1);
    }
    LimitKeyLength(c_.box(box), FileInfoByteLimit(box), key);
    return std::nullopt;
}

void FileInfoDialog::setFlags(bool fontPath, bool colorMode, bool printMode) {
    c_.fontPath = fontPath;
    c_.colorMode = colorMode;
    c_.printMode = printMode;
}

// Changes only the working copy: the defaults reach the state through ok(), and cancel() still
// counts them as edits.
void FileInfoDialog::clickDefaults() {
    boxText(c_.text, FileInfoBox::KinsokuHead) = defaultKinsokuHead();
    boxText(c_.text, FileInfoBox::KinsokuTail) = defaultKinsokuTail();
}

// The first three steps store the values and have to stay ahead of the rest, since later steps
// read ColorMode and PrintMode back from the state. A failure ends only its own step, so values
// stored before it remain. False means that OK is disabled and nothing was done.
bool FileInfoDialog::ok() {
    if (!c_.okEnabled) return false;
    step([&] {
        s_.g_strFormName = TrimBlanks(c_.box(FileInfoBox::FormName));
        s_.g_strFormCreator = TrimBlanks(c_.box(FileInfoBox::Creator));
        s_.g_strFormDescription = TrimBlanks(c_.box(FileInfoBox::Description));
    });
    step([&] {
        s_.FontPath = c_.fontPath ? 1 : 0;
        s_.ColorMode = c_.colorMode ? 1 : 0;
        s_.PrintMode = c_.printMode ? 1 : 0;
    });
    step([&] {
        s_.KinsokuCharHead = TrimBlanks(c_.box(FileInfoBox::KinsokuHead));
        s_.KinsokuCharTail = TrimBlanks(c_.box(FileInfoBox::KinsokuTail));
    });
    step([&] {
        if (services_.canvas) services_.canvas->PutEngineInfo();
    });
    step([&] {
        // Same order as in AlignForm: the dirty rectangle and the engine clip are cleared and the
        // full redraw is flagged before the canvas is asked to draw.
        ClearDirtyRect(s_);
        ClearEngineClip(engine_);
        s_.g_lngFullRedraw = 1;
        if (services_.canvas) services_.canvas->RedrawCanvas();
    });
    step([&] {
        if (services_.pages) services_.pages->SetPageList();
    });
    step([&] {
        // Leaves only this step; the ones after it still run. With colour off, the default colours
        // become black on white.
        if (s_.ColorMode != 0) return;
        s_.g_lngForeColor.ForeColor = 0x000000;
        s_.g_lngForeColor.BackColor = 0xFFFFFF;
        if (services_.panels) services_.panels->ShowDefaultProperties();
    });
    step([&] {
        if (services_.tools) services_.tools->setState(QStringLiteral("ID_PrintMode"), s_.PrintMode == 1 ? 1 : 0);
    });
    // Stands outside the steps, so the form counts as modified even if one of them failed.
    s_.g_lngModified = 1;
    return true;
}

// Blanks are trimmed from the stored side for name, creator and description, but from the box side
// for the two Kinsoku texts. Flags compare as booleans, so a stored 2 equals a ticked box.
bool FileInfoDialog::changed() const {
    const auto differs = [](const QString& shown, const QString& stored) { return shown != stored; };
    return differs(c_.box(FileInfoBox::FormName), TrimBlanks(s_.g_strFormName)) ||
           differs(c_.box(FileInfoBox::Creator), TrimBlanks(s_.g_strFormCreator)) ||
           differs(c_.box(FileInfoBox::Description), TrimBlanks(s_.g_strFormDescription)) ||
           c_.fontPath != (s_.FontPath != 0) || c_.colorMode != (s_.ColorMode != 0) ||
           c_.printMode != (s_.PrintMode != 0) ||
           differs(TrimBlanks(c_.box(FileInfoBox::KinsokuHead)), s_.KinsokuCharHead) ||
           differs(TrimBlanks(c_.box(FileInfoBox::KinsokuTail)), s_.KinsokuCharTail);
}

bool FileInfoDialog::cancel() {
    if (!changed()) return true;
    // With edits pending and no way to ask, the dialog stays open and the edits are kept.
    if (!services_.messages) return false;
    const MessageAnswer a = services_.messages->show(
        {kFileInfoCancelQuestion, kFileInfoCaption, MessageIcon::None, MessageButtons::YesNo});
    return a == MessageAnswer::Yes;
}

void FileInfoDialog::help() { engine_.htmlHelp(kHelpFile, kFileInfoHelpTopic); }

}  // namespace rpt::designer
