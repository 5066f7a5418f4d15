// A small HTTP listener on a local address for a browser's redirect back to the app. Requests are handed to the
// main thread one at a time, in arrival order; each is answered once with a content type and bytes, or left
// unanswered, in which case it stays open until the listener stops. Owned by the platform net module.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/net/HttpClient.h"

namespace Platform {

// One received request on the main thread.
class HttpListenerContext {
public:
    struct Shared;
    struct Pending;
    HttpListenerContext(std::shared_ptr<Shared> shared, std::shared_ptr<Pending> pending);

    const std::string& Method() const;
    /// The path without its query ("/token").
    const std::string& Path() const;
    /// The query parameters, percent-decoded, by name.
    const HttpHeaders& Query() const;
    /// The decoded value of the first parameter `name`; none when the query has no such parameter.
    std::optional<std::string> QueryValue(std::string_view name) const;

    /// Sends `body` with `contentType` and closes the connection. Only the first reply counts; after the
    /// listener stopped it does nothing.
    void Reply(std::string_view contentType, std::string body);

private:
    std::shared_ptr<Shared> _shared;
    std::shared_ptr<Pending> _pending;
};

class HttpListener {
public:
    /// Takes `host`:`port` (0: a free port) and starts listening; throws std::runtime_error when the address
    /// cannot be taken (in use, or the HTTP module is missing).
    static std::unique_ptr<HttpListener> Start(const std::string& host, int port);

    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;
    /// Stops first.
    ~HttpListener();

    int Port() const { return _port; }
    bool IsListening() const;

    /// The next request not handed out yet; resumes on the main thread. Throws std::runtime_error when the
    /// listener stops before one arrives.
    Task<std::shared_ptr<HttpListenerContext>> GetContext();

    /// Ends every request still unanswered (the browser gets no page) and frees the address. Once; later calls
    /// do nothing.
    void Stop();

private:
    struct Inbox;
    HttpListener(void* server, int port, std::shared_ptr<HttpListenerContext::Shared> shared,
                 std::shared_ptr<Inbox> inbox);

    void* _server;
    int _port;
    std::shared_ptr<HttpListenerContext::Shared> _shared;
    std::shared_ptr<Inbox> _inbox;
};

}  // namespace Platform
