// The address a fetch requests: only http or https with a host, never a
// fragment, the same request whatever fragment follows, and an address
// written back by libcurl reads the same again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "update/request_address.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace u = vantelo::update;
  // libcurl reads the address as a C string.
  std::string address(reinterpret_cast<const char*>(data), size);
  address.resize(address.find('\0') == std::string::npos ? address.size() : address.find('\0'));

  const auto request = u::requestAddress(address);
  if (!request) return 0;
  FUZZ_CHECK(request->scheme == "http" || request->scheme == "https");
  FUZZ_CHECK(!request->host.empty());
  FUZZ_CHECK(request->path.starts_with("/"));
  FUZZ_CHECK(request->url.starts_with(request->scheme + "://"));
  FUZZ_CHECK(request->url.find('#') == std::string::npos);
  for (const char c : request->url) {
    const auto byte = static_cast<unsigned char>(c);
    FUZZ_CHECK(byte > 0x20 && byte != 0x7f);
  }

  const auto reread = u::requestAddress(request->url);
  FUZZ_CHECK(reread && reread->url == request->url);

  const std::size_t hash = address.find('#');
  if (hash != std::string::npos) {
    FUZZ_CHECK(u::requestAddress(address.substr(0, hash)) == request);
  } else {
    FUZZ_CHECK(u::requestAddress(address + "#part") == request);
  }
  return 0;
}
