// The callout as read, in JSON: `render --format json`.
#pragma once

#include "companion.h"
#include "frame.h"
#include "tolerance_frame.h"
#include "weld.h"

#include <QByteArray>

namespace cli {

QByteArray frame_json(const FrameCallout &f);
QByteArray weld_json(const WeldSelection &w);
QByteArray companion_json(const Companion &c);
QByteArray model_json(const frame_model::Frame &f);

} // namespace cli
