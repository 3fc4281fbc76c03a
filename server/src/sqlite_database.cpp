#include <sqlite3.h>

#include <map>
#include <string>

#include "database.h"

namespace zs {
namespace {

// Numbered parameters as SQLite writes them: ?1 for $1, so a parameter may appear in any order.
std::string SqliteText(const std::string& sql) {
    std::string out = sql;
    for (char& c : out)
        if (c == '$') c = '?';
    return out;
}

class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw Unavailable("cannot open the SQLite database '" + path + "': " + message);
        }
        sqlite3_busy_timeout(db_, 5000);
        Script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
    }
    ~SqliteDatabase() override {
        for (auto& [text, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    Dialect Kind() const override { return Dialect::SQLite; }

    Rows Query(const std::string& sql, const std::vector<Value>& params) override {
        sqlite3_stmt* statement = Prepared(sql);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const int index = static_cast<int>(i) + 1;
            if (const auto* n = std::get_if<std::int64_t>(&params[i]))
                sqlite3_bind_int64(statement, index, *n);
            else if (const auto* s = std::get_if<std::string>(&params[i]))
                sqlite3_bind_text(statement, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(statement, index);
        }
        Rows rows;
        while (true) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                sqlite3_reset(statement);
                Fail(step);
            }
            Row row;
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back();
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return rows;
    }

    void Script(const std::string& sql) override {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        if (rc != SQLITE_OK) throw std::runtime_error("SQLite: " + message);
    }

    void Begin() override { Query("BEGIN IMMEDIATE", {}); }
    void Commit() override { Query("COMMIT", {}); }
    void Rollback() override {
        if (!sqlite3_get_autocommit(db_)) Script("ROLLBACK");
    }

private:
    sqlite3_stmt* Prepared(const std::string& sql) {
        if (const auto it = statements_.find(sql); it != statements_.end()) return it->second;
        sqlite3_stmt* statement = nullptr;
        const std::string text = SqliteText(sql);
        if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite cannot prepare a statement: ") + sqlite3_errmsg(db_));
        statements_.emplace(sql, statement);
        return statement;
    }

    [[noreturn]] void Fail(int code) {
        const std::string message = sqlite3_errmsg(db_);
        if ((code & 0xff) == SQLITE_CONSTRAINT) throw ConstraintViolation(message);
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED)
            throw Unavailable("SQLite busy: " + message);
        if ((code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_FULL || (code & 0xff) == SQLITE_CANTOPEN)
            throw Unavailable("SQLite: " + message);
        throw std::runtime_error("SQLite: " + message);
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace

std::unique_ptr<Database> OpenSqlite(const std::string& path) { return std::make_unique<SqliteDatabase>(path); }

}  // namespace zs
