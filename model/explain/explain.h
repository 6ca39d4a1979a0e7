// What a callout means, in plain sentences, under one of the two drawing
// standards: a frame, a welding symbol or a symbol beside a frame. Each
// sentence is joined from clauses, one per symbol and model field, read from
// tables of phrases the way the rule check reads its rules; each clause names
// the standard and clause it comes from.
#pragma once

#include "companion.h"
#include "finding.h"
#include "frame.h"
#include "symbol_table.h"
#include "tolerance_frame.h"
#include "weld.h"

#include <QString>
#include <optional>
#include <vector>

namespace explain {

// How a clause joins the one before it.
enum class Join { sentence, colon, space, comma, and_ };

struct Clause {
    QString field;  // what the clause is about: "characteristic", "zone", "datums", ...
    QString text;   // the words, without the joining punctuation
    QString source; // the standard and topic: "ASME Y14.5: position"
    Join join = Join::sentence;
};

struct Explanation {
    std::vector<Clause> clauses;
    // The clauses joined into sentences, each ending with a full stop.
    QString text() const;
};

Explanation explain(const frame_model::Frame &frame, check::Standard standard);
Explanation explain(const FrameCallout &callout, check::Standard standard);
Explanation explain(const WeldSelection &weld, check::Standard standard);
Explanation explain(const Companion &companion, check::Standard standard);

// A callout in words or Unicode pipe text, read as the text form reads it;
// nothing when it does not read.
std::optional<Explanation> explain_callout(const QString &callout, check::Standard standard);

// The phrase that says what a glyph means when a callout holds it: a
// characteristic, a modifier, a weld end or a weld type; empty for a glyph
// that means nothing by itself (a frame's end, a digit).
QString phrase(const symbols::Symbol &symbol, check::Standard standard);

} // namespace explain
