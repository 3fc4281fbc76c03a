#pragma once

#include <memory>

#include "sys/http.h"

namespace plat {

// libcurl's multi interface on a worker thread of its own: many requests at once, each
// bounded in time, certificates verified, no redirect followed.
std::unique_ptr<HttpTransport> MakeCurlTransport();

}  // namespace plat
