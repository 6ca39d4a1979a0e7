// The font folders and the install action of the platform the program runs on.
#pragma once

#include "font_status.h"

// For the program in `program_dir`, with the folders taken from the environment.
FontPlatform font_platform(const QString &program_dir);
