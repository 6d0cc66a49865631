#pragma once
#include <functional>
#include <string>

#include "update/fetch_http_resource.h"
#include "update/text.h"

namespace vantelo::update {

// The program's own version; a version file holding exactly these bytes
// marks the program as current.
extern const char kProgramVersion[];

inline constexpr char kOutOfDateMessage[] = "当前不是最新版，请下载最新版，谢谢！";
inline constexpr char kUpToDateMessage[] = "当前是最新版本";
inline constexpr char kCheckFailedMessage[] = "检查更新失败，请检查网络连接后再试。";

// The program-wide version texts the check sets.
struct ProgramVersions {
  Text currentVersion;
  Text fetchedVersion;
};

// What the check does to the world, injected so that the window layer wires
// the real operations and tests can watch the decision.
struct UpdateCheckActions {
  std::function<FetchResult(const std::string& address)> fetch;  // fetchHttpResource
  std::function<void(const std::string& text)> showMessage;      // message box, style 0, no caption
  std::function<void(const std::string& address)> openAddress;   // hand to the desktop's browser
  std::function<void()> requestMainWindowDestroy;                // queued, not carried out at once
};

// Sets currentVersion, fetches the version file into fetchedVersion and
// compares the two bytewise. Equal: tells the user the program is current.
// Any difference at all: tells the user to update, opens downloadAddress and
// asks for the main window to go. A fetch the server did not answer (see
// FetchResult) decides nothing: the user is told the check failed, nothing
// else happens, and fetchedVersion is left absent.
// Actions left unset are skipped (an unset fetch counts as a failed one).
void checkForUpdate(ProgramVersions& versions, const std::string& versionFileAddress,
                    const std::string& downloadAddress, const UpdateCheckActions& actions);

}  // namespace vantelo::update
