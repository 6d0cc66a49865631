/*
 * Holds the single ProgramValues as a function-local static, along with exitCleanup, which resets
 * its two version values.
 */
#include "app/program_values.h"

namespace vantelo::app {

ProgramValues& programValues() {
  static ProgramValues values;
  return values;
}

void exitCleanup() {
  programValues().currentVersion.reset();
  programValues().fetchedVersion.reset();
}

}  // namespace vantelo::app
