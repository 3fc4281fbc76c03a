#include <libpq-fe.h>

#include <map>
#include <memory>
#include <string>

#include "database.h"

namespace zs {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

class PostgresDatabase : public Database {
public:
    // Connects at the first query, so a server starts, and answers 503, while PostgreSQL is down.
    explicit PostgresDatabase(std::string conninfo) : conninfo_(std::move(conninfo)) {}
    ~PostgresDatabase() override {
        if (conn_) PQfinish(conn_);
    }

    Dialect Kind() const override { return Dialect::PostgreSQL; }

    Rows Query(const std::string& sql, const std::vector<Value>& params) override {
        Connected();
        const std::string& name = Prepared(sql, static_cast<int>(params.size()));
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size());
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
                texts[i] = std::to_string(*n);
                values[i] = texts[i].c_str();
            } else if (const auto* s = std::get_if<std::string>(&params[i])) {
                values[i] = s->c_str();
            } else {
                values[i] = nullptr;
            }
        }
        Result result(
            PQexecPrepared(conn_, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0),
            &PQclear);
        Check(result.get());
        Rows rows;
        const int count = PQntuples(result.get());
        const int columns = PQnfields(result.get());
        rows.reserve(static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r) {
            Row row;
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(result.get(), r, c))
                    row.emplace_back();
                else
                    row.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                                 static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void Script(const std::string& sql) override {
        Connected();
        Result result(PQexec(conn_, sql.c_str()), &PQclear);
        Check(result.get());
    }

    void Begin() override { Script("BEGIN"); }
    void Commit() override { Script("COMMIT"); }
    void Rollback() override {
        if (conn_ && PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE)
            Result(PQexec(conn_, "ROLLBACK"), &PQclear);
    }

private:
    void Connect() {
        if (conn_) PQfinish(conn_);
        statements_.clear();
        conn_ = PQconnectdb(conninfo_.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            const std::string message = PQerrorMessage(conn_);
            PQfinish(conn_);
            conn_ = nullptr;
            throw Unavailable("PostgreSQL: " + message);
        }
        // Notices (an IF NOT EXISTS that found its table) are not the log's business.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        // Every statement is a few index lookups, planned once when prepared: planning each
        // execution again for its values cost more than running it (the leaderboard statement:
        // ~0.35 ms planning, ~0.3 ms running). JIT compiling, which a generic plan's pessimistic
        // row estimates would trigger, costs hundreds of milliseconds and is off.
        Result settings(PQexec(conn_, "SET plan_cache_mode = force_generic_plan; SET jit = off"), &PQclear);
        Check(settings.get());
    }

    // A connection lost since the last query is made again, once, before it is used.
    void Connected() {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) Connect();
    }

    const std::string& Prepared(const std::string& sql, int params) {
        if (const auto it = statements_.find(sql); it != statements_.end()) return it->second;
        const std::string name = "s" + std::to_string(statements_.size());
        Result result(PQprepare(conn_, name.c_str(), sql.c_str(), params, nullptr), &PQclear);
        Check(result.get());
        return statements_.emplace(sql, name).first->second;
    }

    void Check(PGresult* result) {
        const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        const std::string code = state ? state : "";
        const std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn_);
        // No SQLSTATE: libpq's own failure, the connection's (the server closed it, for one).
        if (PQstatus(conn_) != CONNECTION_OK || code.empty() || code.starts_with("08") || code.starts_with("57P")) {
            PQfinish(conn_);
            conn_ = nullptr;
            statements_.clear();
            throw Unavailable("PostgreSQL: " + message);
        }
        if (code.starts_with("23")) throw ConstraintViolation(message);
        if (code == "40001" || code == "40P01") throw RetryTransaction(message);
        throw std::runtime_error("PostgreSQL: " + message);
    }

    std::string conninfo_;
    PGconn* conn_ = nullptr;
    std::map<std::string, std::string> statements_;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& conninfo) {
    return std::make_unique<PostgresDatabase>(conninfo);
}

}  // namespace zs
