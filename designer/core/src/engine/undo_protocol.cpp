/*
 * Runs an undoable operation and, when the undo log is full, asks whether to repeat it without
 * undo.
 */
#include "designer/core/engine/undo_protocol.h"

#include "designer/core/common/ports.h"

namespace rpt::designer {

UndoOutcome RunUndoable(MessagesPort& messages, const QString& title,
                        const std::function<std::int32_t(std::int32_t undo)>& call, CursorPort* cursor) {
    UndoOutcome outcome;
    outcome.first = outcome.last = call(kUndoRecord);
    if (outcome.first != kUndoLogFull) return outcome;
    if (cursor) cursor->setPointer(PointerShape::Default);
    const MessageRequest question{kUndoImpossiblePrompt, title, MessageIcon::None, MessageButtons::YesNo};
    if (messages.show(question) != MessageAnswer::Yes) {
        outcome.declined = true;
        return outcome;
    }
    if (cursor) cursor->setPointer(PointerShape::Hourglass);
    // first keeps kUndoLogFull while last takes the result of the repeat, so a caller can tell a
    // repeated run from a plain one.
    outcome.last = call(kUndoNone);
    return outcome;
}

}  // namespace rpt::designer
