// The floor of the benchmarks: Boost.Beast through the service's own server loop, answering
// one fixed string.
#include <cstdlib>

#include "../src/beast_server.h"

int main(int argc, char** argv) {
    const unsigned short port = argc > 1 ? static_cast<unsigned short>(std::atoi(argv[1])) : 8091;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 2;
    const zs::Response fixed{200, "text/plain", "ok\n", {}};
    return zs::Serve("127.0.0.1", port, threads, {}, [&](const zs::Request&) { return fixed; }) ? 0 : 1;
}
