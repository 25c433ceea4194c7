// The designer's dialogs by name ("textForm", "gridForm", "barForm", ...): each dialog registers
// its opener (show it, modally) and its filler (load its controls from the current attributes).
// Callers open and fill by name, so no caller waits for another part's widget: a name nothing has
// registered does nothing, and the registry keeps the request so tests can see it.
#pragma once

#include <functional>
#include <map>

#include <QString>
#include <QStringList>

namespace rpt::designer {

class DialogRegistry {
public:
    using Action = std::function<void()>;

    // Registers (or replaces) the dialog's opener or filler; an empty action unregisters it.
    void registerOpener(const QString& name, Action open);
    void registerFiller(const QString& name, Action fill);
    bool hasOpener(const QString& name) const { return openers_.count(name) != 0; }
    bool hasFiller(const QString& name) const { return fillers_.count(name) != 0; }

    // Runs the registered action; false, doing nothing, for a name without one.
    bool open(const QString& name);
    bool fill(const QString& name);

    // The requests that found nothing registered, in order: "open textForm", "fill gridForm".
    const QStringList& unhandled() const { return unhandled_; }

private:
    bool run(std::map<QString, Action>& actions, const QString& verb, const QString& name);

    std::map<QString, Action> openers_, fillers_;
    QStringList unhandled_;
};

}  // namespace rpt::designer
