/*
 * Runs a server program as a child process and talks to it over plain loopback sockets. The port
 * and folder are fixed at construction, so a stopped server comes back at the same address with
 * the same data. Start forks the child and polls it through Get until it answers; Stop ends it and
 * collects its exit status. Both rely on pid_, which is positive while there is a child to signal
 * and reap. The same port helper also provides a port without a listener and a socket that accepts
 * no one.
 */
#include "support/game_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// A port the kernel hands out, then lets go of: nothing listens there until someone takes it.
int FreePort(int* keepFd = nullptr) {
    // Close-on-exec keeps a server started later from inheriting the socket and holding its port
    // open.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0 here, which asks the kernel to choose one; getsockname reads the choice
    // back.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    // With keepFd the caller owns the socket and must close it.
    if (keepFd)
        *keepFd = fd;
    else
        ::close(fd);
    return ntohs(a.sin_port);
}

// One request over a plain socket, bounded by a 2 s timeout each way.
std::string Fetch(int port, const std::string& path, const std::string& token) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    std::string out;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        std::string req = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
        if (!token.empty()) req += "Authorization: Bearer " + token + "\r\n";
        req += "\r\n";
        // Without MSG_NOSIGNAL, a server that closes early would end the test program with
        // SIGPIPE. A partial send counts as a failure.
        if (::send(fd, req.data(), req.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(req.size())) {
            char buf[4096];
            // The request asks for the connection to be closed, so a result of 0 marks the end of
            // the reply; an error or timeout ends the loop as well.
            for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) out.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    const auto body = out.find("\r\n\r\n");
    if (!out.starts_with("HTTP/1.1 200") || body == std::string::npos) return {};
    // Skips the four characters of the blank line: in "HTTP/1.1 200 OK\r\n\r\nok" it is found at
    // 15, and the body starts at 19.
    return out.substr(body + 4);
}

}  // namespace

GameServer::GameServer(std::filesystem::path binary, std::filesystem::path folder)
    : binary_(std::move(binary)), folder_(std::move(folder)), port_(FreePort()) {}

GameServer::~GameServer() { Stop(); }

bool GameServer::Start(std::string* error) {
    if (pid_ > 0) return true;
    const std::string port = std::to_string(port_);
    const std::string db = (folder_ / "service.db").string();
    const std::string log = (folder_ / "service.log").string();
    pid_ = ::fork();
    if (pid_ == 0) {
        // Opened for appending, so the output of earlier runs survives a restart.
        std::freopen(log.c_str(), "a", stdout);
        std::freopen(log.c_str(), "a", stderr);
        // Tests sign up many players from one address and play games in milliseconds.
        ::execl(binary_.c_str(), binary_.c_str(), "--port", port.c_str(), "--database", db.c_str(), "--rate-signup",
                "100/100", "--rate-address", "1000/1000", "--rate-token", "1000/1000", "--min-game-seconds", "1",
                static_cast<char*>(nullptr));
        // Reached only when execl fails. _Exit skips the exit handlers and buffers copied from the
        // test program, and the parent sees the child end.
        std::_Exit(127);
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < limit) {
        // A refused connection gives an empty body, which just means not yet.
        if (Get("/healthz").starts_with("ok")) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // waitpid has already reaped the child, so its number may be reused; Stop must not
            // signal it.
            pid_ = -1;
            if (error) *error = "the game server exited at its start; see " + log;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (error) *error = "the game server did not answer its health check within 15 s; see " + log;
    Stop();
    return false;
}

void GameServer::Stop() {
    // Makes a second Stop, or the destructor after one, do nothing.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) != pid_) {
        if (std::chrono::steady_clock::now() > limit) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

std::string GameServer::Get(const std::string& path, const std::string& token) const {
    return Fetch(port_, path, token);
}

int ClosedPort() { return FreePort(); }

SilentListener::SilentListener() {
    // Keeps the socket bound, so the port stays taken for the object's lifetime.
    port_ = FreePort(&fd_);
    ::listen(fd_, 16);
}

SilentListener::~SilentListener() {
    if (fd_ >= 0) ::close(fd_);
}
