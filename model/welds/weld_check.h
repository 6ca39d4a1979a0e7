// Checking a welding symbol against AWS A2.4 or ISO 2553 while it is composed.
// The check advises: it never changes a line.
#pragma once

#include "finding.h"
#include "weld.h"

#include <vector>

namespace check {

std::vector<Finding> check_weld(const WeldSelection &weld, Standard standard);

} // namespace check
