// cpp-httplib's own server answering one fixed string: the other candidate of the library choice.
#include <httplib.h>

#include <cstdlib>

int main(int argc, char** argv) {
    const int port = argc > 1 ? std::atoi(argv[1]) : 8092;
    httplib::Server server;
    server.set_tcp_nodelay(true);
    server.Get("/bare", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok\n", "text/plain"); });
    return server.listen("127.0.0.1", port) ? 0 : 1;
}
