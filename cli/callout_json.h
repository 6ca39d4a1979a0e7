// The callout as read, in JSON: `render --format json`.
#pragma once

#include "callout.h"

#include <QByteArray>

namespace cli {

QByteArray frame_json(const FrameCallout &f);
QByteArray weld_json(const WeldSelection &w);
QByteArray companion_json(const Companion &c);
QByteArray model_json(const frame_model::Frame &f);
// The one of the above that fits `c`'s kind; empty for a callout not read.
QByteArray callout_json(const callout::Callout &c);

} // namespace cli
