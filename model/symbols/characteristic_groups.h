// The groups the standards teach the geometric characteristics in: form,
// orientation, location, profile and runout, each in the order drafters
// learn it. The lists keep their stored order; the group order is a view.
#pragma once

#include "symbol_table.h"

#include <QString>
#include <span>

namespace codemap {

struct CharacteristicGroup {
    const char *name; // "form"
    std::span<const symbols::Kind> kinds;
};
std::span<const CharacteristicGroup> characteristic_groups();

// The group of a characteristic; null for anything else.
const CharacteristicGroup *group_of(symbols::Kind kind);

// The list's rows (by their symbol, the empty item's as zero) in the order
// to show them: the empty item first, then group by group, anything
// without a group last, each in the list's order.
std::vector<int> grouped_order(const std::vector<char16_t> &items);

} // namespace codemap
