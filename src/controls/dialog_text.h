#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vantelo::controls {

// A page's script dialog text as a message box may show it. A box lays out
// its whole text at once and grows to hold it: a text of megabytes held the
// program for many seconds and could never fit on a screen. Longer texts
// are cut after kMaxDialogChars characters or kMaxDialogLines lines,
// whichever comes first, and end in "…" to show it. Texts are UTF-8; a cut
// never splits a character.
inline constexpr std::size_t kMaxDialogChars = 3000;
inline constexpr std::size_t kMaxDialogLines = 40;

std::string dialogTextForBox(std::string_view message);

// A prompt's default answer as its box's entry may hold it: cut after
// kMaxDialogChars characters, without a mark (what the entry holds is the
// answer), never inside a character.
std::string promptDefaultForBox(std::string_view initial);

}  // namespace vantelo::controls
