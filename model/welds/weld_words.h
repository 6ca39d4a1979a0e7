// The words of a welding symbol's sides, the symbols across the joint, the
// dashed line and the tail text, each one field of the text form after "|":
// "arrow side: bevel 6(5) 45° flush G", "other side: fillet a5",
// "melt-through", "backing MR", "spacer", "insert", "dashed below",
// "tail 135".
#pragma once

#include "weld.h"

#include <QString>
#include <optional>

namespace weld_words {

// Whether a field is one of these: a side, a symbol across the joint, the
// dashed line or a tail text (the bare word "tail" is an end).
bool is_keyword_field(const QString &field);

// Reads one such field into `weld`. On failure, the message names the word
// and its column (`column` is the field's first character's).
std::optional<QString> read_field(const QString &field, int column, WeldSelection &weld);

// One side in words after "arrow side: " or "other side: ".
QString side_words(const WeldSideSelection &side);

// Every such field the selection needs, each after " | ".
QString fields(const WeldSelection &weld);

// A text as typed (a weld text, the tail text) as one field's words, read
// back exactly: "\\" and "|" after a backslash, a space at either end as
// "\s", runs of spaces kept.
QString escaped_text(const QString &text);
// The text of such words, with the field's own edges trimmed first.
QString unescaped_text(const QString &words);

} // namespace weld_words
