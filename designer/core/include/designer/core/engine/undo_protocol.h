// The undo protocol of the changes the engine may refuse to record: the change is asked for with
// the undo flag 1; when the engine answers that its operation log cannot hold the step (nothing
// changed), the user is asked whether to go on without undo, and Yes repeats the same change with
// the flag 0. The edit commands, the attribute setter and the arrow-key nudge follow it.
#pragma once

#include <cstdint>
#include <functional>

#include <QString>

namespace rpt::designer {

class MessagesPort;
class CursorPort;

inline const QString kUndoImpossiblePrompt =
    QStringLiteral("この操作はアンドゥを行なうことができません。よろしいですか？");
inline constexpr std::int32_t kUndoRecord = 1, kUndoNone = 0;
// The engine's answer when the step does not fit its operation log.
inline constexpr std::int32_t kUndoLogFull = -9;

struct UndoOutcome {
    std::int32_t first = 0;  // the answer to the call with the undo flag 1
    std::int32_t last = 0;   // the answer to the repeat without undo after Yes, else `first`
    bool declined = false;   // the log was full and the user did not answer Yes: nothing changed
};

// Runs call(kUndoRecord) and, on kUndoLogFull, the Yes/No question without icon under `title`;
// Yes runs call(kUndoNone). With a cursor, the pointer is the default one while the question is
// up and the hourglass again after Yes.
UndoOutcome RunUndoable(MessagesPort& messages, const QString& title,
                        const std::function<std::int32_t(std::int32_t undo)>& call, CursorPort* cursor = nullptr);

}  // namespace rpt::designer
