/*
 * Runs startUp on the main window; its result is the exit status.
 */
#include "app/start_up.h"
#include "update/program_versions.h"
#include "windows/main_window.h"

int main() { return vantelo::app::startUp(vantelo::windows::mainWindow(), {vantelo::update::releaseProgramVersions}); }
