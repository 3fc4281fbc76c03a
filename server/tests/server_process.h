/*
 * Runs the server program as a child process that tests reach over HTTP. Start forks, executes the
 * binary and polls it until it is healthy; Kill signals the child and reaps it, and the destructor
 * does so for a child still running. They share pid_, which is positive while a child is owned, so
 * Start must not be called again before Kill.
 */
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "http_client.h"

// The real server binary, started and stopped (or killed) by a test.
namespace zs::test {

class ServerProcess {
public:
    ServerProcess(std::vector<std::string> args, unsigned short port) : args_(std::move(args)), port_(port) {}
    ~ServerProcess() { Kill(SIGKILL); }

    // False when /healthz did not answer 200 within the bound.
    bool Start(std::chrono::milliseconds bound = std::chrono::seconds(20)) {
        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>(ZS_SERVER_BINARY)};
            std::vector<std::string> all = args_;
            // The port comes from the constructor, so the child listens where the client below
            // asks.
            all.insert(all.end(), {"--port", std::to_string(port_), "--no-request-log"});
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(ZS_SERVER_BINARY, argv.data());
            // Reached only if execv failed. _exit skips the exit handlers and stdio buffers copied
            // from the test process.
            _exit(127);
        }
        HttpClient client(port_, std::chrono::milliseconds(500));
        const auto until = std::chrono::steady_clock::now() + bound;
        while (std::chrono::steady_clock::now() < until) {
            if (const auto a = client.Call("GET", "/healthz"); a && a->status == 200) return true;
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // The child ended early and has been reaped, so its pid may be reused and must not
                // be signalled later.
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The child may still be running here; pid_ is kept so that Kill can end it.
        return false;
    }

    void Kill(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        int status = 0;
        // Waiting leaves no zombie, and the process is gone before a test starts the next one.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    unsigned short Port() const { return port_; }

private:
    std::vector<std::string> args_;
    unsigned short port_;
    pid_t pid_ = -1;
};

}  // namespace zs::test
