// Checking a frame against the drafting standards while it is composed. The
// check advises: it never changes a line.
#pragma once

#include "finding.h"
#include "frame.h"
#include "tolerance_frame.h"

#include <vector>

namespace check {

std::vector<Finding> check_frame(const FrameCallout &frame, Standard standard);
// The frame model: every entry of both standards, each segment against the
// same rules as the builder's frames and the rules of the entries it adds.
std::vector<Finding> check_frame(const frame_model::Frame &frame, Standard standard);

} // namespace check
