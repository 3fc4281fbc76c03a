#pragma once

#include "database.h"

namespace zs {

// Brings the schema up to date: each migration once, in order, in its own transaction; on
// PostgreSQL under a lock, so servers started together do not run one twice.
void Migrate(Database& db);
// The version the schema has after Migrate.
int LatestSchemaVersion();

}  // namespace zs
