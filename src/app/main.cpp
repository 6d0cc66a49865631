/*
 * Starts the program from the main window and passes exitCleanup to startUp; startUp's result
 * becomes the exit code.
 */
#include "app/program_values.h"
#include "app/start_up.h"
#include "windows/main_window.h"

int main() { return vantelo::app::startUp(vantelo::windows::mainWindow(), {vantelo::app::exitCleanup}); }
