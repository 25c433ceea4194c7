/*
 * Runs dialog callbacks by name, from one map for opening and one for filling, and records the
 * requests that found no callback.
 */
#include "designer/core/shell/dialog_registry.h"

namespace rpt::designer {
namespace {

// An empty action removes the entry, so run does not meet a callback it cannot call.
void store(std::map<QString, DialogRegistry::Action>& actions, const QString& name, DialogRegistry::Action action) {
    if (action)
        actions[name] = std::move(action);
    else
        actions.erase(name);
}

}  // namespace

void DialogRegistry::registerOpener(const QString& name, Action open) { store(openers_, name, std::move(open)); }
void DialogRegistry::registerFiller(const QString& name, Action fill) { store(fillers_, name, std::move(fill)); }

bool DialogRegistry::open(const QString& name) { return run(openers_, QStringLiteral("open"), name); }
bool DialogRegistry::fill(const QString& name) { return run(fillers_, QStringLiteral("fill"), name); }

bool DialogRegistry::run(std::map<QString, Action>& actions, const QString& verb, const QString& name) {
    const auto it = actions.find(name);
    if (it == actions.end()) {
        // The verb tells the two maps apart: open of an unregistered name X records "open X" and
        // answers false.
        unhandled_ << verb + QLatin1Char(' ') + name;
        return false;
    }
    // A copy: the action may register or replace dialogs while it runs.
    const Action action = it->second;
    action();
    return true;
}

}  // namespace rpt::designer
