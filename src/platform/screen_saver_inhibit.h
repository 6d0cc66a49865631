#pragma once
#include <memory>
#include <string>

namespace vantelo::platform {

// Keeps the screen from blanking while held: through the desktop's
// org.freedesktop.ScreenSaver service on the session bus, or, where no such
// service answers, by suspending the X server's own screen saver (the
// screen saver extension). Releasing, or destroying the object, gives the
// screen back. Calls do not block the caller; a release that comes before
// the service has answered the hold is carried out once it answers.
class ScreenSaverInhibit {
 public:
  explicit ScreenSaverInhibit(std::string reason);
  ~ScreenSaverInhibit();
  ScreenSaverInhibit(const ScreenSaverInhibit&) = delete;
  ScreenSaverInhibit& operator=(const ScreenSaverInhibit&) = delete;

  void hold(bool on);
  bool held() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace vantelo::platform
