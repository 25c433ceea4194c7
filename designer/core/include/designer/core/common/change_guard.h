// Keeps the program's own changes of widgets and tools from the handlers meant for the user: while a
// scope is held, handlers ask userChange() and return at once.
#pragma once

namespace rpt::designer {

class ChangeGuard {
public:
    class Scope {
    public:
        explicit Scope(ChangeGuard& guard) : guard_(&guard) { ++guard_->depth_; }
        ~Scope() { --guard_->depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ChangeGuard* guard_;
    };

    // While the returned scope lives, changes are the program's (scopes nest).
    [[nodiscard]] Scope programmatic() { return Scope(*this); }
    bool userChange() const { return depth_ == 0; }

private:
    int depth_ = 0;
};

}  // namespace rpt::designer
