#pragma once
#include <glib.h>

namespace vantelo::platform {

// Variables the program sets for its own toolkit and engine only. A program
// it starts for the user (the browser, through xdg-open) gets the
// environment the program itself was started with: each of these back at
// the value it had then, or absent as it was, so that the user's browser
// never runs with the program's switches, while a value the user set
// reaches it unchanged.

// Sets name for this process and records the value it had before (none:
// unset). Call before any thread starts; the first call for a name keeps
// what it had at start.
void setOwnVariable(const char* name, const char* value);

// Puts name back as it was at start in this process too, once the library
// that reads it has read it. No-op for a name never set with setOwnVariable.
void restoreStartValue(const char* name);

// This process's environment with every variable set through setOwnVariable
// back as it was at start: for g_spawn's envp, freed with g_strfreev.
gchar** environmentForUserPrograms();

}  // namespace vantelo::platform
