// The window lives in a module of its own, sorvik-window.so, which the
// program loads only when it starts the window: the command line never maps
// QtWidgets or the window's code.
#pragma once

// Where the module lies, relative to the folder of the program's own file:
// the same in the build tree and under the install prefix.
inline constexpr const char *window_module_path = "../lib/sorvik-wizard/modules/sorvik-window.so";

// The module's one exported function: makes the application, shows the main
// window and runs it; returns the exit status. `argc` and `argv` are main's
// and must outlive the call.
inline constexpr const char *window_entry_name = "sorvik_window_main";
using WindowEntry = int (*)(int *argc, char **argv, const char *version);
