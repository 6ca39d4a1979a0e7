// A feature control frame as ASME Y14.5-2018 and ISO 1101:2017 print it:
// segments of a characteristic, a tolerance cell and up to three datum
// cells, with what stands beside the frame. The builder's selections are one
// way to fill it; the text form reads every entry into it.
#pragma once

#include "frame.h"
#include "symbol_table.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace frame_model {

enum class ZoneShape : std::uint8_t { none, diameter, spherical_diameter };

// What may follow the value in a tolerance cell, in the order the standards
// print them: ISO's zone and feature modifiers, the unequally disposed zone,
// the material condition, the projected zone, the states and signs after it.
// Independency and the envelope belong beside a size dimension: they are read
// so the rule check can say so.
enum class Entry : std::uint8_t {
    combined_zone,
    separate_zones,
    simultaneous,
    unequal_zone, // ISO UZ with its signed offset
    offset_zone,
    united_feature,
    minor_diameter,
    major_diameter,
    pitch_diameter,
    any_cross_section,
    any_longitudinal_section,
    line_element,
    unequally_disposed, // ASME Ⓤ with the amount toward the outside of the material
    maximum_material,
    least_material,
    regardless_of_size,
    projected_zone, // Ⓟ with its height and, where ISO allows, an offset
    free_state,
    tangent_plane,
    statistical,
    dynamic_profile,
    continuous_feature,
    independency,
    envelope,
};

enum Standards : std::uint8_t { asme = 1, iso = 2, both = asme | iso };

// How an entry takes values after it.
enum class Takes : std::uint8_t { nothing, value, signed_value, height };

struct EntryInfo {
    Entry entry;
    const char *word;     // the text form's word: "CZ", "M", "ST"
    const char16_t *pipe; // in the Unicode pipe form: u"CZ", u"Ⓜ", u"⟨ST⟩"
    std::uint8_t standards;
    Takes takes;
    const char *name; // "combined zone"
};
// Every entry, in printed order.
std::span<const EntryInfo> entries();
const EntryInfo &info(Entry entry);

struct CellEntry {
    Entry entry;
    QString value;  // Ⓤ's amount, UZ's signed offset, Ⓟ's height; as typed
    QString second; // Ⓟ's offset after the height ("Ⓟ25-10")
    bool operator==(const CellEntry &) const = default;
};

struct ToleranceCell {
    ZoneShape shape = ZoneShape::none;
    QString value;                  // as typed: "0.3", ".005"
    QString unit_length;            // per unit length or area: "100" in "0.05/100"
    bool unit_area = false;         // "/□25": per square unit area
    std::vector<CellEntry> entries; // in the order of `Entry`
    bool has(Entry e) const;
    const CellEntry *find(Entry e) const;
    bool operator==(const ToleranceCell &) const = default;
};

// Ⓢ on a datum is read from older ASME drawings.
enum class DatumCondition : std::uint8_t { none, maximum, least, regardless };

struct DatumLetter {
    char16_t letter = 0;                             // 'A'...'Z'
    DatumCondition condition = DatumCondition::none; // MMB/LMB (ASME), MMR/LMR (ISO)
    bool translation = false;                        // ▷
    QString brackets; // "[u,v]" degrees of freedom, "[BASIC]" or a basic value, as typed inside
    bool operator==(const DatumLetter &) const = default;
};

// One datum cell: one letter, or a common datum of letters joined by a dash.
struct DatumCell {
    std::vector<DatumLetter> letters;
    bool operator==(const DatumCell &) const = default;
};

struct Segment {
    symbols::Kind characteristic = symbols::Kind::none; // none: shares the composite's
    ToleranceCell tolerance;
    std::vector<DatumCell> datums; // at most three
    bool operator==(const Segment &) const = default;
};

// What the standards put beside, above or under a frame.
struct Beside {
    int count = 0; // "4X" above the frame; 0 for none
    bool all_around = false;
    bool all_over = false;
    QString between_from; // "A" and "B" in "A ↔ B" under the frame
    QString between_to;
    bool operator==(const Beside &) const = default;
};

struct Frame {
    // A composite frame: one characteristic for every segment, the first's.
    // Otherwise single-segment frames stacked, each with its own.
    bool composite = false;
    std::vector<Segment> segments;
    Beside beside;
    bool operator==(const Frame &) const = default;
};

// The characteristic that rules a segment: its own, or the composite's.
symbols::Kind characteristic(const Frame &frame, std::size_t segment);

// The builder's selections as a frame: the same frame, entry for entry.
Frame from_callout(const FrameCallout &callout);

// The framed symbol string of each segment, as the Top and Bottom lines hold
// it: ends, compartments and dividers. A composite frame's lines leave out
// the characteristic, which `composite_symbol` gives free-standing.
struct Lines {
    std::vector<QString> lines;
    char16_t composite_symbol = 0;
    QString above;  // "4X"
    QString below;  // "A↔B" in plain letters and the between arrow
    QString before; // all-around or all-over sign
};
Lines compose(const Frame &frame);

} // namespace frame_model
