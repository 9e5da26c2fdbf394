// Parsing of etcd paths into endpoints and a key prefix.
#include "etcd/EtcdPath.h"

#include <arpa/inet.h>
#include <strings.h>

#include <cctype>
#include <cstdio>

#include "text/Printable.h"

namespace keytreestore {
namespace {

constexpr char kScheme[] = "etcd://";
constexpr size_t kSchemeLength = sizeof kScheme - 1;
constexpr char kNoPrefix[] = "no key prefix after the endpoints (etcd://HOST:PORT/PREFIX)";
// How much of an endpoint a reason shows.
constexpr size_t kShownEndpoint = 80;

std::string Quoted(const std::string& text) {
  return '"' + Printable(text, kShownEndpoint) + '"';
}

// The address inside "[...]", false when host is not one.
bool Ipv6Address(const std::string& host, in6_addr* address) {
  return host.size() > 2 && host.front() == '[' && host.back() == ']' &&
         inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), address) == 1;
}

bool CheckHost(const std::string& host, std::string* reason) {
  in6_addr address;
  if (host.front() == '[') {
    if (Ipv6Address(host, &address)) return true;
    *reason = "host " + Quoted(host) + " is not a bracketed IPv6 address";
    return false;
  }
  for (const char ch : host) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') continue;
    *reason = "host " + Quoted(host) +
              " may hold only letters, digits, \".\", \"-\", \"_\" or a bracketed IPv6 address";
    return false;
  }
  return true;
}

bool CheckEndpoint(const std::string& endpoint, std::string* reason) {
  if (endpoint.empty()) {
    *reason = "an endpoint is empty";
    return false;
  }
  const size_t colon = endpoint.rfind(':');
  if (colon == std::string::npos || endpoint.back() == ']') {
    *reason = "endpoint " + Quoted(endpoint) + " is not HOST:PORT";
    return false;
  }
  if (colon == 0) {
    *reason = "endpoint " + Quoted(endpoint) + " has no host";
    return false;
  }
  const std::string port = endpoint.substr(colon + 1);
  long number = port.empty() ? -1 : 0;
  for (const char c : port) {
    if (!std::isdigit(static_cast<unsigned char>(c)) || number > 65535) {
      number = -1;
      break;
    }
    number = number * 10 + (c - '0');
  }
  if (number < 1 || number > 65535) {
    *reason = "endpoint " + Quoted(endpoint) + ": port " + Quoted(port) + " is not in 1..65535";
    return false;
  }
  return CheckHost(endpoint.substr(0, colon), reason);
}

bool CheckPrefix(const std::string& prefix, std::string* reason) {
  if (prefix.size() < 2) {
    *reason = kNoPrefix;
    return false;
  }
  for (const char c : prefix) {
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) continue;
    char text[64];
    std::snprintf(text, sizeof text, "the prefix holds a control character (0x%02X)",
                  static_cast<unsigned>(static_cast<unsigned char>(c)));
    *reason = text;
    return false;
  }
  return true;
}

}  // namespace

bool IsEtcdPath(const std::string& path) {
  return path.compare(0, kSchemeLength, kScheme) == 0;
}

bool ParseEtcdPath(const std::string& path, EtcdPath* parsed, std::string* reason) {
  if (!IsEtcdPath(path)) {
    *reason = "not an etcd path (etcd://HOST:PORT/PREFIX)";
    return false;
  }
  const size_t slash = path.find('/', kSchemeLength);
  // "etcd://user:password@host:2379/x" would show a password in every reason.
  if (path.find('@', kSchemeLength) < slash) {
    *reason =
        "an endpoint holds \"@\": the user and password come from the etcd configuration, "
        "never from the path";
    return false;
  }
  if (slash == std::string::npos) {
    *reason = kNoPrefix;
    return false;
  }
  parsed->endpoints.clear();
  size_t start = kSchemeLength;
  while (start <= slash) {
    size_t end = path.find(',', start);
    if (end == std::string::npos || end > slash) end = slash;
    parsed->endpoints.push_back(path.substr(start, end - start));
    if (!CheckEndpoint(parsed->endpoints.back(), reason)) return false;
    start = end + 1;
  }
  size_t last = path.size();
  while (last > slash && path[last - 1] == '/') --last;
  parsed->prefix = path.substr(slash, last - slash);
  return CheckPrefix(parsed->prefix, reason);
}

bool IsLoopbackEndpoint(const std::string& endpoint) {
  const std::string host = endpoint.substr(0, endpoint.rfind(':'));
  in_addr v4;
  in6_addr v6;
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  if (Ipv6Address(host, &v6)) return IN6_IS_ADDR_LOOPBACK(&v6);
  return strcasecmp(host.c_str(), "localhost") == 0;
}

}  // namespace keytreestore
