/*
 * Runs a blocking HTTP/1.1 server on one io_context, driven by the thread that calls Serve plus a
 * pool. The Listener hands each accepted socket to a new Session, which goes from Read to OnRead
 * to Send and back to Read until the connection ends. The handler runs inside OnRead, so a slow
 * one occupies its I/O thread. Pending callbacks hold a shared_ptr to their Session or Listener
 * and so keep it alive, but the limits and the handler are held by reference and must outlive the
 * run.
 */
#include "beast_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace zs {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char above 127 can be, hence
    // the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// What the parser refuses before any handler runs, in the service's own error form.
Response Refusal(int status, const std::string& code, const std::string& message) {
    // Code and message are spliced in unescaped, so they must hold no quotes, backslashes or
    // control characters.
    return {status, "application/json", R"({"error":")" + code + R"(","message":")" + message + "\"}", {}};
}

// One connection with at most one read or write pending; its socket's strand keeps callbacks from
// overlapping, so the members need no lock.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, const ServerLimits& limits, const Handler& handler)
        : stream_(std::move(socket)), limits_(limits), handler_(handler) {}

    void Start() { Read(); }

private:
    void Read() {
        // A parser handles a single message, so each request gets a new one. The buffer is kept,
        // since it may already hold the start of the next request.
        parser_.emplace();
        parser_->body_limit(limits_.bodyBytes);
        parser_->header_limit(static_cast<std::uint32_t>(limits_.headerBytes));
        // Set anew for each request: at 30 idle seconds, the wait for a request and its full
        // arrival share those 30 seconds.
        stream_.expires_after(std::chrono::seconds(limits_.idleSeconds));
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        // The peer left, went quiet or the operation was cancelled, so no answer is sent.
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::connection_reset ||
            ec == asio::error::eof || ec == asio::error::operation_aborted) {
            Close();
            return;
        }
        // After a refusal the connection closes: the parser stopped inside a message, so the next
        // bytes need not begin a request.
        if (ec == http::error::body_limit)
            return Send(Refusal(413, "body_too_large", "The body is over the limit."), false);
        if (ec == http::error::header_limit)
            return Send(Refusal(431, "headers_too_large", "The headers are over the limit."), false);
        if (ec) return Send(Refusal(400, "bad_request", "The request is not valid HTTP/1.1."), false);

        const auto& message = parser_->get();
        Request request;
        request.method = std::string(message.method_string());
        request.target = std::string(message.target());
        // Lower-case keys let lookups ignore the client's spelling; when a header repeats, the
        // last value wins.
        for (const auto& field : message)
            request.headers[Lower(std::string_view(field.name_string().data(), field.name_string().size()))] =
                std::string(field.value());
        request.body = message.body();
        beast::error_code endpointError;
        // The peer may already be gone; the error overload then leaves the remote address unset
        // instead of throwing.
        const auto peer = stream_.socket().remote_endpoint(endpointError);
        if (!endpointError) request.remote = peer.address().to_string();
        Send(handler_(request), message.keep_alive());
    }

    void Send(const Response& response, bool keepAlive) {
        // async_write only refers to the message, so the callback shares ownership to keep it
        // alive until the write ends.
        auto out = std::make_shared<http::response<http::string_body>>();
        out->version(11);
        out->result(static_cast<unsigned>(response.status));
        out->set(http::field::server, "zorbatin-server");
        out->set(http::field::content_type, response.contentType);
        // Set after the defaults and replacing by name, so a handler's own header overrides the
        // server or content type above.
        for (const auto& [name, value] : response.headers) out->set(name, value);
        out->body() = response.body;
        out->keep_alive(keepAlive);
        // Derives Content-Length from the body, so it must follow the body's assignment.
        out->prepare_payload();
        http::async_write(stream_, *out,
                          [self = shared_from_this(), out, keepAlive](beast::error_code ec, std::size_t) {
                              if (ec || !keepAlive) return self->Close();
                              self->Read();
                          });
    }

    // Tells the peer that nothing more will be sent; the socket itself closes with the Session,
    // once no callback holds it.
    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    const ServerLimits& limits_;
    const Handler& handler_;
};

class Listener : public std::enable_shared_from_this<Listener> {
public:
    Listener(asio::io_context& io, tcp::acceptor acceptor, const ServerLimits& limits, const Handler& handler)
        : io_(io), acceptor_(std::move(acceptor)), limits_(limits), handler_(handler) {}

    void Accept() {
        // A strand per connection lets different sessions run in parallel while the callbacks of
        // one stay in sequence.
        acceptor_.async_accept(asio::make_strand(io_),
                               [self = shared_from_this()](beast::error_code ec, tcp::socket s) {
                                   if (!ec)
                                       std::make_shared<Session>(std::move(s), self->limits_, self->handler_)->Start();
                                   // A failed accept costs only that connection; the loop ends
                                   // once Stop has closed the acceptor.
                                   if (self->acceptor_.is_open()) self->Accept();
                               });
    }

    void Stop() {
        beast::error_code ignored;
        acceptor_.close(ignored);
    }

private:
    asio::io_context& io_;
    tcp::acceptor acceptor_;
    const ServerLimits& limits_;
    const Handler& handler_;
};

}  // namespace

bool Serve(const std::string& address, unsigned short port, int threads, const ServerLimits& limits,
           const Handler& handler) {
    asio::io_context io(threads);
    beast::error_code ec;
    const auto ip = asio::ip::make_address(address, ec);
    if (ec) {
        std::cerr << "zorbatin-server: '" << address << "' is not an IP address\n";
        return false;
    }
    tcp::acceptor acceptor(io);
    const tcp::endpoint endpoint(ip, port);
    acceptor.open(endpoint.protocol(), ec);
    // Lets a restarted server bind while old connections still linger in TIME_WAIT. Each step runs
    // only if the ones before succeeded, so the message names the first failure.
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        std::cerr << "zorbatin-server: cannot listen on " << address << ":" << port << ": " << ec.message() << "\n";
        return false;
    }
    auto listener = std::make_shared<Listener>(io, std::move(acceptor), limits, handler);
    listener->Accept();
    asio::signal_set signals(io, SIGINT, SIGTERM);
    // stop() makes every run() return without waiting for open sessions. Capturing locals by
    // reference works because Serve stays in its frame until the threads are joined.
    signals.async_wait([&](beast::error_code, int) {
        listener->Stop();
        io.stop();
    });
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread serves too: 4 threads means 3 in the pool, and 1
    // means none.
    for (int i = 1; i < threads; ++i) pool.emplace_back([&io] { io.run(); });
    io.run();
    for (auto& t : pool) t.join();
    return true;
}

}  // namespace zs
