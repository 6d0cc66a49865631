#include "update/update_check.h"

namespace vantelo::update {

const char kProgramVersion[] = "1.0";

void checkForUpdate(ProgramVersions& versions, const std::string& versionFileAddress,
                    const std::string& downloadAddress, const UpdateCheckActions& actions) {
  versions.currentVersion.reset();
  versions.currentVersion = kProgramVersion;

  Text fetched;
  {
    // The block lives only until its text is taken.
    const ByteBlock block = actions.fetch ? actions.fetch(versionFileAddress) : ByteBlock{};
    fetched = bytesToText(block);
  }
  versions.fetchedVersion.reset();
  versions.fetchedVersion = std::move(fetched);

  if (compareText(versions.currentVersion, versions.fetchedVersion) != 0) {
    if (actions.showMessage) actions.showMessage(kOutOfDateMessage);
    if (actions.openAddress) actions.openAddress(downloadAddress);
    if (actions.requestMainWindowDestroy) actions.requestMainWindowDestroy();
    return;
  }
  if (actions.showMessage) actions.showMessage(kUpToDateMessage);
}

}  // namespace vantelo::update
