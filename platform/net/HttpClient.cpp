/*
 * Runs each HTTP request on a detached thread of its own and passes the result back through an
 * AsyncValue. Get and Post tidy the path and pack the connection and the call into two closures;
 * Run starts the thread and Perform opens, sends, closes and classifies the answer. The handle and
 * the thread share a Worker, whose mutex lets Abort stop a client only while Perform has it
 * published. The HTTP library itself is reached through a table of functions from a module loaded
 * on demand.
 */
#include "platform/net/HttpClient.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/core/Log.h"

namespace Platform {

// The HTTP module, opened on first use; null (with one error in the log) when it cannot be opened.
const HttpTransport::Table* HttpTransport::Load() {
    // A function-local static is initialised once even when threads race to get here. A null
    // result is kept as well, so a failed load is not tried again.
    static const HttpTransport::Table* const table = []() -> const HttpTransport::Table* {
        // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL
        // keeps the module's symbols from resolving other libraries. The handle is not closed
        // after success, since the table's function pointers lead into the module.
        void* module = ::dlopen(MIRELOCK_HTTP_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            // dlerror may return null and clears its message when read, so it is read once and has
            // a fallback.
            const char* why = ::dlerror();
            Log::Error(std::string("HTTP module missing: ") + (why ? why : MIRELOCK_HTTP_MODULE));
            return nullptr;
        }
        using Entry = const HttpTransport::Table* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(module, "MirelockHttpTransport"));
        if (!entry) Log::Error(std::string("HTTP module without its entry point: ") + MIRELOCK_HTTP_MODULE);
        return entry ? entry() : nullptr;
    }();
    return table;
}

// What the worker thread and the handle share. The worker owns the module's client while it runs; Abort stops
// it from the main thread.
struct HttpRequest::Worker {
    // Guards client: whoever holds it knows the client is not being closed by Perform.
    std::mutex mutex;
    // Set before the thread starts and only read afterwards, so it needs no lock.
    const HttpTransport::Table* transport = nullptr;
    void* client = nullptr;  // set while the request runs
    // Atomic because Abort writes it and Perform reads it after a failed send, both outside the
    // mutex.
    std::atomic<bool> aborted{false};
};

HttpRequest::HttpRequest(std::string url, std::shared_ptr<Worker> worker)
    : _url(std::move(url)), _worker(std::move(worker)) {}

HttpRequest::~HttpRequest() {
    Abort();
}

std::string HttpRequest::Name() const {
    std::string_view path = _url;
    if (const auto q = path.find_first_of("?#"); q != std::string_view::npos) path = path.substr(0, q);
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void HttpRequest::Abort() {
    if (!_worker) return;
    // Set before taking the lock, so there are two cases: Perform has not published its client yet
    // and will see the flag under the same lock, or the client is there and is stopped below.
    _worker->aborted = true;
    std::lock_guard lock(_worker->mutex);
    if (_worker->client) _worker->transport->stop(_worker->client);
}

std::string HttpRequest::ErrorName(int httplibError) {
    const HttpTransport::Table* transport = HttpTransport::Load();
    return transport ? transport->errorName(httplibError) : "Unknown";
}

std::string HttpResponse::Summary() const {
    // Without an answer this starts with "0 ", since the status is 0 and the reason empty.
    std::string text = std::to_string(status) + " " + reason;
    for (const auto& [name, value] : headers) text += "\n" + name + ": " + value;
    return text;
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string host, int port, std::string path,
                                              HttpRequestOptions options) {
    // "time" becomes "/time" and an empty path becomes "/", as a request line needs.
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    auto worker = std::make_shared<Worker>();
    worker->transport = HttpTransport::Load();  // opened here, on the caller's thread, once
    std::string url = "http://" + host + ":" + std::to_string(port) + path;
    // Kept apart because worker is moved into Run. The closures use it without a null check;
    // Perform returns before calling them when there is no module.
    const HttpTransport::Table* transport = worker->transport;
    return Run(
        std::move(url), std::move(worker),
        [transport, host = std::move(host), port, options] {
            return transport->open(host, port, options.connectTimeoutSeconds, options.readTimeoutSeconds);
        },
        [transport, path = std::move(path)](void* client) { return transport->get(client, path); });
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string baseUrl, std::string path, HttpHeaders headers,
                                               std::string body, std::string contentType, HttpRequestOptions options) {
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    auto worker = std::make_shared<Worker>();
    worker->transport = HttpTransport::Load();
    std::string url = baseUrl + path;
    const HttpTransport::Table* transport = worker->transport;
    return Run(
        std::move(url), std::move(worker),
        [transport, baseUrl = std::move(baseUrl), options] {
            return transport->openUrl(baseUrl, options.connectTimeoutSeconds, options.readTimeoutSeconds);
        },
        [transport, path = std::move(path), headers = std::move(headers), body = std::move(body),
         contentType = std::move(contentType)](void* client) {
            return transport->post(client, path, headers, body, contentType);
        });
}

std::shared_ptr<HttpRequest> HttpRequest::Run(std::string url, std::shared_ptr<Worker> worker,
                                              std::function<void*()> open,
                                              std::function<HttpTransport::Answer(void* client)> send) {
    // The constructor is private, so make_shared cannot reach it. The thread must not capture
    // request: that would keep the handle alive and its destructor could not abort the running
    // call.
    auto request = std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url), worker));
    // The worker holds the shared parts only: the handle may go away while it runs.
    std::thread([worker, result = request->_result, open = std::move(open), send = std::move(send)] {
        result.PostSet(Perform(*worker, open, send));
    }).detach();
    return request;
}

HttpResponse HttpRequest::Perform(Worker& worker, const std::function<void*()>& open,
                                  const std::function<HttpTransport::Answer(void* client)>& send) {
    HttpResponse response;
    // The outcome stays at its default, ConnectionError.
    if (!worker.transport) {
        response.error = "HTTP module missing";
        return response;
    }
    const HttpTransport::Table& transport = *worker.transport;
    void* client = open();
    {
        std::lock_guard lock(worker.mutex);
        // Aborted before anything was sent: the client was never published, so it is closed here
        // and send is skipped.
        if (worker.aborted) {
            transport.close(client);
            response.outcome = HttpOutcome::Aborted;
            response.error = "Aborted";
            return response;
        }
        worker.client = client;
    }
    // Blocks without the mutex; holding it would keep Abort waiting until the request had ended by
    // itself.
    HttpTransport::Answer answer = send(client);
    {
        std::lock_guard lock(worker.mutex);
        // Withdrawn under the lock before close, so Abort cannot stop a client that has been
        // deleted.
        worker.client = nullptr;
    }
    transport.close(client);
    if (!answer.answered) {
        // The flag counts only without an answer; one that arrived in full is kept even if Abort
        // came meanwhile.
        response.outcome = worker.aborted ? HttpOutcome::Aborted : HttpOutcome::ConnectionError;
        response.error = worker.aborted ? "Aborted" : transport.errorName(answer.error);
        return response;
    }
    response.status = answer.status;
    response.body = std::move(answer.body);
    response.reason = std::move(answer.reason);
    response.headers = std::move(answer.headers);
    // 204 is a success, while 302 and 404 are protocol errors that still carry their body and
    // headers.
    if (answer.status >= 200 && answer.status < 300) {
        response.outcome = HttpOutcome::Success;
    } else {
        response.outcome = HttpOutcome::ProtocolError;
        response.error = "HTTP/1.1 " + std::to_string(answer.status) + " " + response.reason;
    }
    return response;
}

}  // namespace Platform
