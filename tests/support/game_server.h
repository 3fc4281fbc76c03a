#pragma once

// A real game service for tests: zorbatin-server on a loopback port of its own, on a SQLite
// database in a temporary folder, stopped and started again at will on the same port and data.
#include <sys/types.h>
#include <filesystem>
#include <string>

class GameServer {
public:
    // `binary` is the server program; `folder` keeps its database across restarts.
    GameServer(std::filesystem::path binary, std::filesystem::path folder);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Starts it and waits (bounded) until it answers its health check; false with the reason.
    bool Start(std::string* error);
    // SIGTERM and a bounded wait; SIGKILL after it.
    void Stop();
    bool Running() const { return pid_ > 0; }
    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // A plain GET of this server for the test's own look: the body, empty on any failure.
    std::string Get(const std::string& path, const std::string& token = {}) const;

private:
    std::filesystem::path binary_, folder_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// A loopback port nothing listens on, and a listening socket that never accepts nor answers
// (the kernel completes the handshake; no byte ever comes back).
int ClosedPort();
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int fd_ = -1;
    int port_ = 0;
};
