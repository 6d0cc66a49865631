#pragma once
#include <optional>
#include <string>

namespace vantelo::platform {

// Style numbers follow the Win32 MB_ values: the low nibble picks the
// buttons (0 to 5, in this order), the next one the icon (0x10 to 0x40).
// Other bits are ignored.
namespace message_box_style {
enum : int {
  kOk,
  kOkCancel,
  kAbortRetryIgnore,
  kYesNoCancel,
  kYesNo,
  kRetryCancel,
  kIconError = 0x10,
  kIconQuestion = 0x20,
  kIconWarning = 0x30,
  kIconInformation = 0x40
};
}  // namespace message_box_style

// The number of the button that closed a box, 0 to 6 in this order.
namespace message_box_button {
enum : int { kOk, kCancel, kAbort, kRetry, kIgnore, kYes, kNo };
}  // namespace message_box_button

inline constexpr char kDefaultMessageBoxCaption[] = "信息：";

// Shows an application-modal box with no parent, centred on the screen, and
// runs a nested loop until the user closes it; returns the button's number.
// Closing the box (Esc or the title bar's close button) counts as Cancel where
// the box has one, as OK for the OK-only box; boxes offering neither
// (Abort/Retry/Ignore, Yes/No) cannot be closed that way, as on Windows.
// Texts are shown as plain text. Without a display the text goes to stderr
// and the close answer is returned.
int showMessageBox(const std::string& text, int style = 0, const std::optional<std::string>& caption = std::nullopt);

// A box that asks for a line of text, as showMessageBox shows its text:
// the text, an entry holding initial, OK and Cancel. Returns the entry's text
// when OK (or Enter) answers, nothing when Cancel, Esc or the close button
// does. Without a display the text goes to stderr and nothing is returned.
std::optional<std::string> showPromptBox(const std::string& text, const std::string& initial,
                                         const std::optional<std::string>& caption = std::nullopt);

// Whether a box of showMessageBox or showPromptBox is up. A box holds the whole program
// (task-modal): the shell gives none of its windows input meanwhile.
bool messageBoxShowing();

// Brings the innermost box in front again, when a window behind it was
// clicked or focused; no-op without a box.
void bringMessageBoxForward();

// A box with the error icon and the single OK button.
void showErrorBox(const std::string& text, const std::string& caption);

}  // namespace vantelo::platform
