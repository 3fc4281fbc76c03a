#pragma once

#include <memory>
#include <string>

#include "database.h"

namespace zs {

// One connection per thread to one database, opened at its thread's first request: SQLite
// connections are not shared between threads, and a PostgreSQL connection serves one query at a time.
class Connections {
public:
    explicit Connections(std::string location);
    Database& ForThisThread();
    const std::string& Location() const { return location_; }

private:
    std::string location_;
    unsigned long id_;
};

}  // namespace zs
