// HTTP requests off the main thread (cpp-httplib on a worker), their results handed back to the main thread at the
// next frame. Owned by the platform net module; a request lives as long as someone holds its handle or it runs.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/async/Task.h"

namespace Platform {

enum class HttpOutcome {
    Success,          // a 2xx answer
    ProtocolError,    // an answer with another status
    ConnectionError,  // no answer: refused, dropped, unreadable, timed out
    Aborted,          // released or aborted before it ended
};

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::ConnectionError;
    int status = 0;     // 0 without an answer
    std::string body;   // the answer's text, also on a protocol error
    std::string error;  // empty on success; "HTTP/1.1 404 Not Found" or the connection error's name
};

struct HttpRequestOptions {
    // Seconds the worker waits for the answer once connected. The game's own requests leave it long: a slow
    // service is waited for, never the frame.
    int readTimeoutSeconds = 24 * 60 * 60;
    int connectTimeoutSeconds = 30;
};

class HttpRequest {
public:
    /// GET http://host:port/path on a worker thread. The result is set on the main thread at a pump after it ends.
    static std::shared_ptr<HttpRequest> Get(std::string host, int port, std::string path,
                                            HttpRequestOptions options = {});

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    /// Releasing the last handle aborts a request still running.
    ~HttpRequest();

    const std::string& Url() const { return _url; }
    /// The last path segment ("time" for ".../time"): how logs name the request.
    std::string Name() const;

    bool IsDone() const { return _result.IsDone(); }
    /// Only once IsDone.
    const HttpResponse& Response() const { return _result.Value(); }
    /// Awaitable from a Task; resumes on the main thread.
    const AsyncValue<HttpResponse>& Completion() const { return _result; }
    /// Stops the worker's connection; the result becomes Aborted unless the answer was already complete.
    void Abort();

    /// "Connection", "Read", ... for a cpp-httplib error number (tests, logs).
    static std::string ErrorName(int httplibError);

private:
    struct Worker;
    HttpRequest(std::string url, std::shared_ptr<Worker> worker);
    static HttpResponse Perform(Worker& worker, const std::string& host, int port, const std::string& path,
                                const HttpRequestOptions& options);

    std::string _url;
    std::shared_ptr<Worker> _worker;
    AsyncValue<HttpResponse> _result;
};

}  // namespace Platform
