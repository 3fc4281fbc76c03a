/*
 * Starts the server process: the options are parsed, the word list read and the schema brought up
 * to date, and only then are requests served. A step that fails ends the process with its own
 * status, 2 for the options and 1 for the rest. The service reaches its databases through
 * callbacks that ask for the calling thread's connection.
 */
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "beast_server.h"
#include "connections.h"
#include "migrations.h"
#include "options.h"
#include "service.h"

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The schema brought up to date; a database still starting is waited for, as under systemd.
bool Migrated(zs::Connections& connections) {
    // There is no last attempt: an unreachable database is retried each second and logged once.
    // Unavailable is itself a std::exception, so its handler has to come first or the wait would
    // become a failure.
    for (int attempt = 0;; ++attempt) {
        try {
            zs::Migrate(connections.ForThisThread());
            return true;
        } catch (const zs::Unavailable& e) {
            if (attempt == 0) std::cerr << "zorbatin-server: waiting for the database: " << e.what() << "\n";
            std::this_thread::sleep_for(std::chrono::seconds(1));
        } catch (const std::exception& e) {
            std::cerr << "zorbatin-server: the database's schema cannot be brought up to date: " << e.what() << "\n";
            return false;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    auto options = zs::ParseOptions(argc, argv, ZB_DEFAULT_WORDS);
    if (!options) return 2;
    if (options->help) {
        std::cout << zs::HelpText();
        return 0;
    }
    const auto words = ReadFile(options->words);
    if (!words) {
        std::cerr << "zorbatin-server: cannot read the word list '" << options->words << "'\n";
        return 1;
    }
    options->config.words = rules::ReadWordList(*words);
    zs::Connections connections(options->database);
    if (!Migrated(connections)) return 1;
    if (options->migrateOnly) return 0;
    // The replica's schema is the primary's, replayed: it is never migrated from here.
    zs::Connections reads(options->readDatabase);
    zs::ConnectionSource readSource;
    if (!options->readDatabase.empty()) readSource = [&reads]() -> zs::Database& { return reads.ForThisThread(); };
    // The callbacks hold references to `connections` and `reads`, so both are declared before the
    // service and outlive it.
    zs::Service service(
        options->config, [&connections]() -> zs::Database& { return connections.ForThisThread(); }, readSource);
    // A PostgreSQL location is logged as the bare word, since such a URI can carry a password.
    std::cerr << "zorbatin-server: listening on " << options->address << ":" << options->port << " with "
              << options->threads << " threads, database "
              << (zs::IsPostgresLocation(options->database) ? "PostgreSQL" : options->database)
              << (options->readDatabase.empty() ? "" : ", reads from a replica") << "\n";
    return zs::Serve(options->address, options->port, options->threads, {},
                     [&service](const zs::Request& r) { return service.Handle(r); })
               ? 0
               : 1;
}
