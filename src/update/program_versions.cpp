/*
 * Holds the one ProgramVersions instance as a function-local static; releasing resets both texts
 * to absent.
 */
#include "update/program_versions.h"

namespace vantelo::update {

ProgramVersions& programVersions() {
  static ProgramVersions versions;
  return versions;
}

void releaseProgramVersions() {
  programVersions().currentVersion.reset();
  programVersions().fetchedVersion.reset();
}

}  // namespace vantelo::update
