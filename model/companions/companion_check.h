// Checking the symbols beside a frame against the drafting standards: the
// datum letters, a datum target's label, a basic dimension's value, and a
// surface texture symbol's parameters and units (ASME Y14.36 beside ASME
// Y14.5, ISO 21920-1 beside ISO 1101).
#pragma once

#include "companion.h"
#include "finding.h"

namespace check {

std::vector<Finding> check_companion(const Companion &companion, Standard standard);

// Whether ISO 21920-2 and the standards it draws on name this profile parameter.
bool known_surface_parameter(const QString &name);

} // namespace check
