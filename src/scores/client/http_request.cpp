/*
 * Sends one request by running a private io_context until a chain of handlers is done: resolve,
 * connect, write, read. Each handler starts the next step only on success; a failure leaves a
 * sentence in the reply's Problem and starts nothing more, so run() returns. The handlers hold
 * references to local variables, which stay alive because the function waits in run().
 */
#include "scores/client/http_request.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>

namespace scores_client {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// 64 MiB, set in place of Beast's smaller default for responses.
constexpr std::size_t MostAnswerBytes = std::size_t{64} << 20;

} // namespace

HttpReply httpRequest(const ServerAddress& server, std::string_view method, std::string_view target,
                      std::string_view body, int seconds, const HeaderList& headers) {
    HttpReply reply;
    // An address that could not be parsed is reported without touching the network.
    if (!server.Problem.empty()) {
        reply.Problem = server.Problem;
        return reply;
    }
    asio::io_context io;
    tcp::resolver resolver(io);
    beast::tcp_stream stream(io);
    http::request<http::string_body> request{
        http::string_to_verb(beast::string_view(method.data(), method.size())), std::string(target),
        11};
    request.set(http::field::host, server.Host + ":" + server.Port);
    request.set(http::field::user_agent, "tamborel");
    // set() replaces a field of the same name, so a caller's header can override the two above,
    // while the content type below overrides the caller's.
    for (const auto& [field, value] : headers)
        request.set(field, value);
    if (!body.empty() || method == "POST") {
        request.set(http::field::content_type, "text/plain");
        request.body() = std::string(body);
    }
    // Works out Content-Length from the body, so it has to come after the body is set.
    request.prepare_payload();
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(MostAnswerBytes);
    const auto fail = [&](const char* what, beast::error_code failure) {
        if (reply.Problem.empty())
            reply.Problem = std::string(what) + " " + server.Host + ":" + server.Port + ": " +
                            failure.message();
    };
    // Set once and not renewed: connecting, writing and reading share these seconds, and an
    // operation still pending when they run out completes with an error.
    stream.expires_after(std::chrono::seconds(seconds));
    resolver.async_resolve(
        server.Host, server.Port,
        [&](beast::error_code failure, tcp::resolver::results_type found) {
            if (failure)
                return fail("cannot find", failure);
            stream.async_connect(found, [&](beast::error_code failure, const tcp::endpoint&) {
                if (failure)
                    return fail("cannot reach", failure);
                http::async_write(stream, request, [&](beast::error_code failure, std::size_t) {
                    if (failure)
                        return fail("cannot send to", failure);
                    http::async_read(
                        stream, buffer, parser, [&](beast::error_code failure, std::size_t) {
                            if (failure)
                                return fail("no answer from", failure);
                            // Any status counts as an answer: a 404 or 500 also arrives here and
                            // leaves Problem empty.
                            reply.Status = parser.get().result_int();
                            reply.Body = std::move(parser.get().body());
                            // Names and values are copied into strings because the parser's views
                            // end with the parser.
                            for (const auto& field : parser.get())
                                reply.Headers.emplace_back(std::string(field.name_string()),
                                                           std::string(field.value()));
                        });
                });
            });
        });
    // Nothing above has run yet; resolving and all the handlers run inside this call.
    io.run();
    return reply;
}

} // namespace scores_client
