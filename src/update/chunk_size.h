#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace vantelo::update {

// Read size when the response announces no usable length.
inline constexpr std::size_t kDefaultChunkSize = 10240;
// Largest read size, whatever length the response announces.
inline constexpr std::size_t kMaxChunkSize = 102400;
// The Content-Length value is taken into a buffer of this many bytes,
// terminator included; a longer value counts as no header at all.
inline constexpr std::size_t kContentLengthBufferSize = 32;

// Chooses the read size from the Content-Length header value (nullopt when
// the response has none): one more than the announced length, so that a body
// of exactly that length is taken by one read, at most kMaxChunkSize;
// kDefaultChunkSize when no positive length is announced.
// The value is read like atoi: leading white space, an optional sign, then
// digits up to the first non-digit; no digits read as 0. Overlong digit runs
// saturate instead of overflowing.
std::size_t chunkSizeFor(std::optional<std::string_view> contentLengthValue);

}  // namespace vantelo::update
