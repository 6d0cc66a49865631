#pragma once
#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

namespace vantelo::update {

struct RequestUrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using RequestUrl = std::unique_ptr<CURLU, RequestUrlDeleter>;

// The address a fetch requests, split by libcurl's parser: an absolute http
// or https address whose fragment is dropped. Null when the address does not
// parse or names another scheme. Escapes already in the address stay as they
// are, never encoded twice.
RequestUrl requestUrl(const std::string& address);

// What requestUrl makes of an address, as plain text.
struct RequestAddress {
  std::string scheme;  // "http" or "https"
  std::string host;
  std::string port;                  // empty when the address names none
  std::string path;                  // starts with '/'
  std::optional<std::string> query;  // without the '?'; nullopt when there is no '?'
  std::string url;                   // the whole address as libcurl writes it back

  bool operator==(const RequestAddress&) const = default;
};

std::optional<RequestAddress> requestAddress(const std::string& address);

}  // namespace vantelo::update
