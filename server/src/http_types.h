#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// A request and its answer as the service sees them, whatever HTTP library carries them.
namespace zs {

struct Request {
    std::string method;                          // "GET", "POST", ...
    std::string target;                          // path and query, as sent
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string remote;  // the peer's address, no port

    std::string Header(const std::string& lowerName) const {
        const auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct Response {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace zs
