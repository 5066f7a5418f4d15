// HTTP requests off the main thread (cpp-httplib on a worker), their results handed back to the main thread at the
// next frame. Owned by the platform net module; a request lives as long as someone holds its handle or it runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/Task.h"
#include "platform/net/HttpTransport.h"

namespace Platform {

enum class HttpOutcome {
    Success,          // a 2xx answer
    ProtocolError,    // an answer with another status
    ConnectionError,  // no answer: refused, dropped, unreadable, timed out
    Aborted,          // released or aborted before it ended
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpResponse {
    HttpOutcome outcome = HttpOutcome::ConnectionError;
    int status = 0;       // 0 without an answer
    std::string body;     // the answer's text, also on a protocol error
    std::string error;    // empty on success; "HTTP/1.1 404 Not Found" or the connection error's name
    std::string reason;   // the status line's reason ("OK"), empty without an answer
    HttpHeaders headers;  // the answer's headers, by name

    /// "409 Conflict" and the headers, one "name: value" a line: how a reply is written to the developer log.
    std::string Summary() const;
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
    /// POST `body` to `baseUrl` ("https://host" or "http://host:port") + `path` with `headers`, on a new client on
    /// a worker thread. An empty `contentType` sends none (an empty body then goes out as zero bytes).
    static std::shared_ptr<HttpRequest> Post(std::string baseUrl, std::string path, HttpHeaders headers,
                                             std::string body, std::string contentType,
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
    static std::shared_ptr<HttpRequest> Run(std::string url, std::shared_ptr<Worker> worker,
                                            std::function<void*()> open,
                                            std::function<HttpTransport::Answer(void* client)> send);
    static HttpResponse Perform(Worker& worker, const std::function<void*()>& open,
                                const std::function<HttpTransport::Answer(void* client)>& send);

    std::string _url;
    std::shared_ptr<Worker> _worker;
    AsyncValue<HttpResponse> _result;
};

}  // namespace Platform
