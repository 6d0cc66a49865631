#include "update/update_check.h"

namespace vantelo::update {

const char kProgramVersion[] = "1.0";

void checkForUpdate(ProgramVersions& versions, const std::string& versionFileAddress,
                    const std::string& downloadAddress, const UpdateCheckActions& actions) {
  versions.currentVersion.reset();
  versions.currentVersion = kProgramVersion;

  Text fetched;
  bool answered = false;
  {
    // The block lives only until its text is taken.
    const FetchResult result = actions.fetch ? actions.fetch(versionFileAddress) : FetchResult{};
    answered = result.answered;
    if (answered) fetched = bytesToText(result.body);
  }
  versions.fetchedVersion.reset();
  versions.fetchedVersion = std::move(fetched);

  // No answer is no version: telling the user to update would send them to
  // an installer they may not be able to fetch either, and close the TV.
  if (!answered) {
    if (actions.showMessage) actions.showMessage(kCheckFailedMessage);
    return;
  }

  if (compareText(versions.currentVersion, versions.fetchedVersion) != 0) {
    if (actions.showMessage) actions.showMessage(kOutOfDateMessage);
    if (actions.openAddress) actions.openAddress(downloadAddress);
    if (actions.requestMainWindowDestroy) actions.requestMainWindowDestroy();
    return;
  }
  if (actions.showMessage) actions.showMessage(kUpToDateMessage);
}

}  // namespace vantelo::update
