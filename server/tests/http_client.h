/*
 * Sends HTTP requests to a server on the loopback address and hands back what came in. Call builds
 * a request and reuses one connection between calls, while Raw writes the caller's bytes on a
 * connection of its own. Both turn exceptions into an empty result or a 0, so a test can assert on
 * a failure instead of being ended by it.
 */
#pragma once

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <map>
#include <optional>
#include <string>

// A keep-alive HTTP/1.1 client on 127.0.0.1 for the end-to-end tests, every call bounded in time.
namespace zs::test {

struct HttpAnswer {
    int status = 0;
    std::string body;
    std::map<std::string, std::string> headers;
};

class HttpClient {
public:
    explicit HttpClient(unsigned short port, std::chrono::milliseconds timeout = std::chrono::seconds(5))
        : port_(port), timeout_(timeout) {}

    // Empty when the server did not answer in time or the connection failed (it is made again next call).
    std::optional<HttpAnswer> Call(const std::string& method, const std::string& target, const std::string& body = "",
                                   const std::map<std::string, std::string>& headers = {}) {
        namespace http = boost::beast::http;
        try {
            // The connection is made on the first call and again after any call that dropped it.
            if (!stream_) {
                stream_.emplace(io_);
                stream_->expires_after(timeout_);
                stream_->connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port_));
            }
            http::request<http::string_body> request(http::string_to_verb(method), target, 11);
            request.set(http::field::host, "127.0.0.1");
            for (const auto& [name, value] : headers) request.set(name, value);
            if (!body.empty() && !headers.contains("Content-Type"))
                request.set(http::field::content_type, "application/json");
            // The body must be in place before prepare_payload, which derives Content-Length from
            // it.
            request.body() = body;
            request.prepare_payload();
            stream_->expires_after(timeout_);
            http::write(*stream_, request);
            boost::beast::flat_buffer buffer;
            // A parser is used because it carries the body limit: a body over 1 << 20 = 1048576
            // bytes makes the read throw, and Call returns empty.
            http::response_parser<http::string_body> parser;
            parser.body_limit(1 << 20);
            http::read(*stream_, buffer, parser);
            HttpAnswer answer{static_cast<int>(parser.get().result_int()), parser.get().body(), {}};
            // Names are kept in the case the server sent, and for a repeated field the last value
            // wins.
            for (const auto& field : parser.get())
                answer.headers[std::string(field.name_string())] = std::string(field.value());
            if (!parser.get().keep_alive()) stream_.reset();
            return answer;
        } catch (const std::exception&) {
            // A stream that failed midway may still hold part of an answer, which the next call
            // would read as its own.
            stream_.reset();
            return std::nullopt;
        }
    }

    // Raw bytes out, the status line's code back (0: no answer), for requests no client library would send.
    int Raw(const std::string& bytes) {
        try {
            boost::beast::tcp_stream stream(io_);
            stream.expires_after(timeout_);
            stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port_));
            boost::asio::write(stream, boost::asio::buffer(bytes));
            boost::beast::flat_buffer buffer;
            boost::beast::http::response<boost::beast::http::string_body> response;
            boost::beast::http::read(stream, buffer, response);
            return static_cast<int>(response.result_int());
        } catch (const std::exception&) {
            return 0;
        }
    }

private:
    // Declared before stream_, so that it is destroyed after the stream that runs on it.
    boost::asio::io_context io_;
    unsigned short port_;
    std::chrono::milliseconds timeout_;
    std::optional<boost::beast::tcp_stream> stream_;
};

}  // namespace zs::test
