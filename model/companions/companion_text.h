// The text form of the symbols beside a frame, in words:
//   datum A [open]
//   target A1 [point] [dia] [SIZE] [movable]   (SIZE "6", or "10x20" for an area)
//   basic [dia] VALUE                 ("25.4", "30°")
//   surface [removal | no-removal] [all-around] {[U | L] [PARAMETER] VALUE [max | min]}
//           [uin] [lay SIGN] [allowance VALUE] [METHOD…]
// Words are read without regard to case, save the parameter names ("Ra",
// "Rsk"), which are written as the standards write them.
#pragma once

#include "companion.h"

#include <QString>
#include <optional>

namespace text_form {

struct CompanionResult {
    std::optional<Companion> companion; // set when the whole callout reads
    QString error;                      // otherwise: the word and its column
};

// Starts with "datum", "target", "basic" or "surface".
bool is_companion(const QString &callout);
CompanionResult read_companion(const QString &callout);
// The words that read back to the same companion.
QString companion_text(const Companion &companion);

} // namespace text_form
