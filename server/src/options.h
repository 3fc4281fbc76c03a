#pragma once

#include <optional>
#include <string>

#include "service.h"

namespace zs {

struct Options {
    std::string database = "zorbatin.db";
    std::string readDatabase;  // empty: reads go to `database` too
    std::string address = "127.0.0.1";
    unsigned short port = 8080;
    int threads = 2;
    std::string words;
    bool migrateOnly = false;
    bool help = false;
    Config config;
};

// The command line read into options; empty with a message on stderr when it cannot be.
std::optional<Options> ParseOptions(int argc, char** argv, const std::string& defaultWords);
const char* HelpText();

}  // namespace zs
