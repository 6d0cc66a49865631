#pragma once
#include <optional>
#include <string>

namespace vantelo::platform {

// Style numbers follow the Win32 MB_ values: the low nibble picks the
// buttons, the next one the icon. Other bits are ignored.
namespace message_box_style {
inline constexpr int kOk = 0x0;
inline constexpr int kOkCancel = 0x1;
inline constexpr int kAbortRetryIgnore = 0x2;
inline constexpr int kYesNoCancel = 0x3;
inline constexpr int kYesNo = 0x4;
inline constexpr int kRetryCancel = 0x5;
inline constexpr int kIconError = 0x10;
inline constexpr int kIconQuestion = 0x20;
inline constexpr int kIconWarning = 0x30;
inline constexpr int kIconInformation = 0x40;
}  // namespace message_box_style

// The number of the button that closed a box.
namespace message_box_button {
inline constexpr int kOk = 0;
inline constexpr int kCancel = 1;
inline constexpr int kAbort = 2;
inline constexpr int kRetry = 3;
inline constexpr int kIgnore = 4;
inline constexpr int kYes = 5;
inline constexpr int kNo = 6;
}  // namespace message_box_button

inline constexpr char kDefaultMessageBoxCaption[] = "信息：";

// Shows an application-modal box with no parent, centred on the screen, and
// runs a nested loop until the user closes it; returns the button's number.
// Closing the box (Esc or the title bar's close button) counts as Cancel where
// the box has one, as OK for the OK-only box; boxes offering neither
// (Abort/Retry/Ignore, Yes/No) cannot be closed that way, as on Windows.
// Texts are shown as plain text. Without a display the text goes to stderr
// and the close answer is returned.
int showMessageBox(const std::string& text, int style = 0,
                   const std::optional<std::string>& caption = std::nullopt);

// Whether a box of showMessageBox is up. A box holds the whole program
// (task-modal): the shell gives none of its windows input meanwhile.
bool messageBoxShowing();

// Brings the innermost box in front again, when a window behind it was
// clicked or focused; no-op without a box.
void bringMessageBoxForward();

// A box with the error icon and the single OK button.
void showErrorBox(const std::string& text, const std::string& caption);

}  // namespace vantelo::platform
