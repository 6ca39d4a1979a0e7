/*
 * Shows the characteristic lists in teaching groups without reordering the stored lists. Fixed
 * tables give each group its kinds. rank() turns a row's code into a position in that grouping,
 * and grouped_order() returns the row indices stably sorted by rank.
 */
#include "characteristic_groups.h"

#include "characteristics.h"

#include <algorithm>

namespace codemap {

namespace {

using symbols::Kind;

constexpr Kind form[] = {Kind::straightness, Kind::flatness, Kind::circularity, Kind::cylindricity};
constexpr Kind orientation[] = {Kind::angularity, Kind::perpendicularity, Kind::parallelism};
constexpr Kind location[] = {Kind::position, Kind::concentricity, Kind::symmetry};
constexpr Kind profile[] = {Kind::line_profile, Kind::surface_profile};
constexpr Kind runout[] = {Kind::circular_runout, Kind::total_runout};

const CharacteristicGroup groups[] = {
    {"form", form},       {"orientation", orientation}, {"location", location},
    {"profile", profile}, {"runout", runout},
};

// Where a row goes: the empty item, then each group's kinds in turn, then
// the rest.
int rank(char16_t code) {
    if (code == 0)
        return -1;
    const Characteristic *c = characteristic(code);
    // Ranks count kinds across all groups in turn. Form's four kinds come first, so flatness ranks
    // 1 and perpendicularity, second in orientation, ranks 5. A code with no characteristic, or a
    // kind in no group, gets 14, one past the last kind.
    int at = 0;
    for (const CharacteristicGroup &g : groups)
        for (Kind k : g.kinds) {
            if (c && c->kind == k)
                return at;
            ++at;
        }
    return at;
}

} // namespace

std::span<const CharacteristicGroup> characteristic_groups() {
    return groups;
}

const CharacteristicGroup *group_of(symbols::Kind kind) {
    for (const CharacteristicGroup &g : groups)
        if (std::find(g.kinds.begin(), g.kinds.end(), kind) != g.kinds.end())
            return &g;
    return nullptr;
}

std::vector<int> grouped_order(const std::vector<char16_t> &items) {
    std::vector<int> rows(items.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = int(i);
    // Rows of equal rank, such as all the ungrouped ones, keep the list's order.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return rank(items[std::size_t(a)]) < rank(items[std::size_t(b)]);
    });
    return rows;
}

} // namespace codemap
