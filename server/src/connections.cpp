#include "connections.h"

#include <atomic>
#include <map>

namespace zs {
namespace {
std::atomic<unsigned long> nextId{1};
}

Connections::Connections(std::string location) : location_(std::move(location)), id_(nextId++) {}

Database& Connections::ForThisThread() {
    // By the pool's own number, not its address: a pool made where an ended one stood opens afresh.
    thread_local std::map<unsigned long, std::unique_ptr<Database>> mine;
    auto& slot = mine[id_];
    if (!slot) slot = Open(location_);
    return *slot;
}

}  // namespace zs
