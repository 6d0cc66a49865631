#include "update/chunk_size.h"

namespace vantelo::update {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::size_t chunkSizeFor(std::optional<std::string_view> contentLengthValue) {
  if (!contentLengthValue || contentLengthValue->size() >= kContentLengthBufferSize) return kDefaultChunkSize;
  const std::string_view text = *contentLengthValue;
  std::size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Anything at or above kMaxChunkSize already gives the largest chunk, so
  // the value is capped there while digits are read: no overflow possible.
  std::size_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + static_cast<std::size_t>(text[i] - '0');
    if (n >= kMaxChunkSize) n = kMaxChunkSize;
  }
  if (negative || n == 0) return kDefaultChunkSize;
  return n + 1 > kMaxChunkSize ? kMaxChunkSize : n + 1;
}

}  // namespace vantelo::update
