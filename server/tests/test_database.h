#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "connections.h"
#include "database.h"
#include "migrations.h"
#include "secrets.h"

// A fresh database for one test: a SQLite file in a temporary folder, or a new PostgreSQL
// database on the cluster server/test.sh starts (ZS_TEST_PG_HOST, its socket folder, and ZS_TEST_PG_PORT).
namespace zs::test {

inline bool HavePostgres() { return std::getenv("ZS_TEST_PG_HOST") != nullptr; }

// `portVariable` names the cluster: ZS_TEST_PG_PORT the primary, ZS_TEST_PG_REPLICA_PORT its streaming replica.
inline std::string PostgresUrl(const std::string& database, const char* portVariable = "ZS_TEST_PG_PORT") {
    const char* port = std::getenv(portVariable);
    return "postgresql:///" + database + "?host=" + std::getenv("ZS_TEST_PG_HOST") + "&port=" + (port ? port : "5432") +
           "&user=postgres";
}

class TestDatabase {
public:
    explicit TestDatabase(const std::string& kind) : name_("zs_test_" + RandomHex(6)) {
        if (kind == "postgres") {
            admin_ = Open(PostgresUrl("postgres"));
            admin_->Script("CREATE DATABASE " + name_);
            location_ = PostgresUrl(name_);
        } else {
            folder_ = std::filesystem::temp_directory_path() / name_;
            std::filesystem::create_directories(folder_);
            location_ = (folder_ / "zorbatin.db").string();
        }
        connections_ = std::make_unique<Connections>(location_);
        Migrate(Db());
    }
    ~TestDatabase() {
        connections_.reset();
        if (admin_) {
            try {
                admin_->Script("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
            } catch (...) {
            }
        }
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }
    Database& Db() { return connections_->ForThisThread(); }
    Connections& Pool() { return *connections_; }
    const std::string& Location() const { return location_; }
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    std::string location_;
    std::filesystem::path folder_;
    std::unique_ptr<Database> admin_;
    std::unique_ptr<Connections> connections_;
};

}  // namespace zs::test
