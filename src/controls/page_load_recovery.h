#pragma once
#include <memory>
#include <string>

#include "controls/load_failure_page.h"
#include "controls/network_return_watch.h"
#include "controls/retry_pacing.h"

typedef struct _WebKitWebView WebKitWebView;

namespace vantelo::controls {

// Brings a page view's page back by itself after it would not load. In place
// of the engine's own error page it shows a page of the program's, which
// says what went wrong and when the next try is; it tries again when
// RetryPacing says: on the schedule of RetrySchedule, and at once when the
// network returns or the machine wakes.
//
// The engine's web process dying under the page is told to it too: the page
// is reloaded at once a few times a minute, and past that it is a failure
// like the others, with the program's page and the tries on the schedule.
//
// Only the main frame's load counts, and only a real failure: no answer, an
// unknown name, a time-out, a broken secure connection, or an error status
// on the page itself. A load cancelled by a newer one is none. What is tried
// again is the failed address when it is the view's own address or the page
// that was last showing (the page reloading itself); when a page's own
// navigation to some other address fails, the tries go back to the page
// last shown, so the view never keeps repeating a request the page made.
//
// The program's page and the tries are the view's own business: while they
// last, the view raises none of its events (hidesEvents), until a try brings
// a real page, whose events from its commit on are raised as any page's.
//
// Must be made before the view's own handlers are connected, so that its
// handlers see each load change first.
class PageLoadRecovery {
 public:
  PageLoadRecovery(WebKitWebView* view, std::string ownAddress, LoadFailureWording wording);
  ~PageLoadRecovery();
  PageLoadRecovery(const PageLoadRecovery&) = delete;
  PageLoadRecovery& operator=(const PageLoadRecovery&) = delete;

  bool hidesEvents() const { return state_ != State::kShowingPage; }

  // The engine's web process ended by itself (a crash, or killed).
  void webProcessDied();

 private:
  struct Signals;
  enum class State { kShowingPage, kWaiting, kTrying };

  void failed(const std::string& failedAddress, LoadFailure failure);
  void showFailurePage();
  void tryNow();
  void tryEarly();
  void stopTimer();

  WebKitWebView* view_;
  std::string ownAddress_;
  LoadFailureWording wording_;
  State state_ = State::kShowingPage;
  std::string lastShown_;             // the address of the last real page committed
  std::string retryAddress_;          // what the next try loads
  std::string failedAddress_;         // what the program's page is shown under
  std::string message_;               // what the program's page says
  int httpStatus_ = 0;                // an error status that stopped the current load
  bool ownPageCommitting_ = false;    // the next commit is the program's page
  bool tryOnceShown_ = false;         // an early try waits for the program's page to commit
  bool returnedWhileTrying_ = false;  // the network came back or the machine woke during a try
  unsigned timer_ = 0;
  RetryPacing::Clock::time_point waitEnds_;
  RetryPacing pacing_;
  std::unique_ptr<NetworkReturnWatch> watch_;
};

}  // namespace vantelo::controls
