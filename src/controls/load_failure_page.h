#pragma once
#include <optional>
#include <string>

typedef struct _GError GError;

namespace vantelo::controls {

// A rectangle of a page, in the page's own pixels.
struct PageRegion {
  int x = 0, y = 0, width = 0, height = 0;  // width or height 0: the whole view
};

// What a page view says when its page will not load, and where. The window
// that holds the view knows which part of the page it shows and what the
// page is; the view knows neither.
struct LoadFailureWording {
  PageRegion shown;                   // where the message must sit to be seen
  std::string server = "网页服务器";  // the server, as the message names it
};

// Why a page did not load, as a user would tell it apart.
enum class LoadFailure {
  kRefused,     // nothing answers at the server's address
  kNotFound,    // the server's name does not resolve
  kTimedOut,    // the server did not answer in time
  kSecurity,    // the secure connection could not be made or trusted
  kHttpStatus,  // the server answered the page with an error status
  kOther,       // the connection broke off, or anything else
  kCrashed,     // the engine's process showing the page kept dying
};

// The kind of failure an engine's load error stands for; nothing for errors
// that are no failure of the page: a load cancelled by a newer one, or one
// that a policy decision stopped.
std::optional<LoadFailure> classifyLoadError(const GError* error);

// The one-line message, in plain words; httpStatus is used by kHttpStatus.
std::string loadFailureMessage(LoadFailure failure, int httpStatus, const std::string& server);

// The program's own page shown in place of the one that did not load: the
// message, that the program tries again by itself, and when (a local clock
// time, "HH:MM:SS"), with a countdown of its own, all centred in `shown`.
std::string loadFailurePageHtml(const std::string& message, const PageRegion& shown, const std::string& nextTryClock,
                                int secondsToNextTry);

}  // namespace vantelo::controls
