// The items of a TAB-terminated info string by position, as numbers or texts.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QString>
#include <QStringView>

#include "designer/core/common/numbers.h"

namespace rpt::designer {

// Items of the string by position; every item past the end reads as empty.
class InfoItems {
public:
    explicit InfoItems(const QString& text) {
        // The final TAB ends the last item, it does not start an empty one.
        const QStringView view(text);
        qsizetype start = 0;
        while (start < view.size()) {
            const qsizetype tab = view.indexOf(u'\t', start);
            const qsizetype end = tab < 0 ? view.size() : tab;
            items_.push_back(view.mid(start, end - start));
            start = end + 1;
        }
    }
    QStringView at(std::int64_t pos) const {
        return pos >= 0 && pos < static_cast<std::int64_t>(items_.size()) ? items_[static_cast<std::size_t>(pos)]
                                                                            : QStringView();
    }
    // The item's leading number rounded half to even (an empty item gives 0); nullopt when it does
    // not fit 32 bits.
    std::optional<std::int32_t> number(std::int64_t pos) const { return roundHalfEven(Val(at(pos))); }
    // The same, where an empty item gives `empty` and a failing one leaves `target` as it was.
    void numberOr(std::int64_t pos, std::int32_t empty, std::int32_t& target) const {
        if (at(pos).isEmpty()) {
            target = empty;
            return;
        }
        if (const auto v = number(pos)) target = *v;
    }

private:
    std::vector<QStringView> items_;
};

}  // namespace rpt::designer
