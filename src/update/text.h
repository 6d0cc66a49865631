#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vantelo::update {

// A text may be absent; absent and empty compare equal everywhere.
using Text = std::optional<std::string>;

// A run of downloaded bytes. No bytes at all stands for an absent block.
using ByteBlock = std::vector<unsigned char>;

// The bytes before the first NUL, unchanged (CR, LF and spaces stay);
// absent when that leaves nothing.
Text bytesToText(const ByteBlock& block);

// Bytewise over unsigned bytes up to the first NUL, case-sensitive, no
// trimming. Returns -1, 0 or 1. An absent text equals an empty one.
int compareText(const Text& a, const Text& b);

}  // namespace vantelo::update
