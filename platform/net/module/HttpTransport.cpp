/*
 * Wraps cpp-httplib behind a table of plain functions, with clients and listeners passed as void
 * pointers so that callers need none of its types. A client is created by Open or OpenUrl, used by
 * Get or Post, and deleted by Close. Listen binds a port and runs a server on its own thread,
 * sending each request through the caller's Serve function; StopListening ends that thread and
 * frees the server. The exported entry point at the end returns the table.
 */
#include "platform/net/HttpTransport.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using Platform::HttpTransport::Answer;
using Platform::HttpTransport::Headers;
using Platform::HttpTransport::Incoming;
using Platform::HttpTransport::Reply;
using Platform::HttpTransport::Serve;

void Configure(httplib::Client& client, int connectTimeoutSeconds, int readTimeoutSeconds) {
    // The second argument is the microsecond part of the timeout.
    client.set_connection_timeout(connectTimeoutSeconds, 0);
    client.set_read_timeout(readTimeoutSeconds, 0);
    // Each client makes a single request before it is closed, so the connection need not stay
    // open.
    client.set_keep_alive(false);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    client.enable_server_certificate_verification(true);
#endif
}

// The caller owns the returned client and must pass it to Close once.
void* Open(const std::string& host, int port, int connectTimeoutSeconds, int readTimeoutSeconds) {
    auto* client = new httplib::Client(host, port);
    Configure(*client, connectTimeoutSeconds, readTimeoutSeconds);
    return client;
}

void* OpenUrl(const std::string& schemeHostPort, int connectTimeoutSeconds, int readTimeoutSeconds) {
    // The scheme in the string decides between plain HTTP and TLS.
    auto* client = new httplib::Client(schemeHostPort);
    Configure(*client, connectTimeoutSeconds, readTimeoutSeconds);
    return client;
}

Answer ToAnswer(const httplib::Result& result) {
    Answer answer;
    // A false result holds no response, so only its error may be read; status stays 0.
    if (!result) {
        answer.error = static_cast<int>(result.error());
        return answer;
    }
    answer.answered = true;
    answer.status = result->status;
    answer.body = result->body;
    answer.reason = result->reason;
    // Headers are a multimap, so a repeated name such as Set-Cookie gives one entry for each
    // value.
    for (const auto& [name, value] : result->headers) answer.headers.emplace_back(name, value);
    return answer;
}

Answer Get(void* client, const std::string& path) {
    return ToAnswer(static_cast<httplib::Client*>(client)->Get(path));
}

Answer Post(void* client, const std::string& path, const Headers& headers, const std::string& body,
            const std::string& contentType) {
    httplib::Headers sent;
    // emplace on the multimap keeps headers that share a name instead of replacing the first.
    for (const auto& [name, value] : headers) sent.emplace(name, value);
    return ToAnswer(static_cast<httplib::Client*>(client)->Post(path, sent, body, contentType));
}

void Stop(void* client) {
    static_cast<httplib::Client*>(client)->stop();
}

void Close(void* client) {
    // The cast back to the real type is needed: deleting through void* would not run the
    // destructor.
    delete static_cast<httplib::Client*>(client);
}

std::string ErrorName(int error) {
    return httplib::to_string(static_cast<httplib::Error>(error));
}

struct Listener {
    httplib::Server server;
    // Must be joined before the Listener is destroyed, since destroying a joinable std::thread
    // terminates the program.
    std::thread thread;
    // Set when the server loop returns, which lets Listen tell a failed start from one that is
    // merely slow.
    std::atomic<bool> ended{false};
    int port = 0;
};

void* Listen(const std::string& host, int port, Serve serve, std::string& error) {
    // Held by unique_ptr so the early returns free it; release at the end passes it to the caller.
    auto listener = std::make_unique<Listener>();
    httplib::Server& server = listener->server;
    // Address reuse for a quick restart after a sign-in, but no port sharing: a second listener on a taken port
    // must fail rather than split the requests with the first.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // One request per connection: the browser's next request arrives as a request of its own.
    server.set_keep_alive_max_count(1);
    // Runs before routing and answers each request it gets, so no routes are registered.
    server.set_pre_routing_handler([serve = std::move(serve)](const httplib::Request& req, httplib::Response& res) {
        Incoming incoming{req.method, req.path, req.target, {}};
        for (const auto& [name, value] : req.params) incoming.query.emplace_back(name, value);
        // May block for as long as the main thread takes, occupying one of the server's threads
        // meanwhile.
        Reply reply = serve(incoming);
        if (reply.answered) {
            res.set_content(reply.body, reply.contentType);
        } else {
            // Serve gives no answer when the listener is stopping; the held connection then ends
            // with this status and an empty body.
            res.status = 503;
        }
        res.set_header("Connection", "close");
        // Tells the server to skip its own routing, which would find no route and answer 404.
        return httplib::Server::HandlerResponse::Handled;
    });
    if (port == 0) {
        listener->port = server.bind_to_any_port(host);
        // bind_to_any_port returns the chosen port, or -1 when it fails.
        if (listener->port <= 0) {
            error = "cannot listen on " + host;
            return nullptr;
        }
    } else if (!server.bind_to_port(host, port)) {
        error = "cannot listen on " + host + ":" + std::to_string(port);
        return nullptr;
    } else {
        listener->port = port;
    }
    // The thread uses the raw pointer, which stays valid after release because the object does not
    // move.
    Listener* started = listener.get();
    started->thread = std::thread([started] {
        started->server.listen_after_bind();
        started->ended = true;
    });
    while (!server.is_running() && !started->ended) std::this_thread::yield();
    // The wait above ends when the server runs or its loop has returned. In the second case the
    // thread is joined first, so that the unique_ptr can destroy the Listener.
    if (started->ended) {
        started->thread.join();
        error = "cannot listen on " + host + ":" + std::to_string(started->port);
        return nullptr;
    }
    return listener.release();
}

int ListenerPort(void* listener) {
    return static_cast<Listener*>(listener)->port;
}

void StopListening(void* opaque) {
    auto* listener = static_cast<Listener*>(opaque);
    // stop makes listen_after_bind return, join waits for that, and only then may the server be
    // deleted. Handlers blocked in serve must be released beforehand, or join would not return.
    listener->server.stop();
    if (listener->thread.joinable()) listener->thread.join();
    delete listener;
}

// Filled by position, so the order must match Table. Stop, Close and StopListening have the same
// type, and swapping them would still compile.
const Platform::HttpTransport::Table kTable{Open,  OpenUrl,   Get,    Post,         Stop,
                                            Close, ErrorName, Listen, ListenerPort, StopListening};

}  // namespace

// extern "C" keeps the name unmangled and default visibility exports it; dlsym needs both to find
// it.
extern "C" __attribute__((visibility("default"))) const Platform::HttpTransport::Table* MirelockHttpTransport() {
    return &kTable;
}
