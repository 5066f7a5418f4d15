#include "platform/net/HttpClient.h"

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace Platform {

// What the worker thread and the handle share. The worker owns the cpp-httplib client while it runs; Abort stops
// it from the main thread.
struct HttpRequest::Worker {
    std::mutex mutex;
    httplib::Client* client = nullptr;  // set while the request runs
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
    _worker->aborted = true;
    std::lock_guard lock(_worker->mutex);
    if (_worker->client) _worker->client->stop();
}

std::string HttpRequest::ErrorName(int httplibError) {
    return httplib::to_string(static_cast<httplib::Error>(httplibError));
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string host, int port, std::string path,
                                              HttpRequestOptions options) {
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    auto worker = std::make_shared<Worker>();
    auto request =
        std::shared_ptr<HttpRequest>(new HttpRequest("http://" + host + ":" + std::to_string(port) + path, worker));
    // The worker holds the shared parts only: the handle may go away while it runs.
    std::thread([worker, result = request->_result, host = std::move(host), port, path = std::move(path), options] {
        result.PostSet(Perform(*worker, host, port, path, options));
    }).detach();
    return request;
}

HttpResponse HttpRequest::Perform(Worker& worker, const std::string& host, int port, const std::string& path,
                                  const HttpRequestOptions& options) {
    HttpResponse response;
    httplib::Client client(host, port);
    client.set_connection_timeout(options.connectTimeoutSeconds, 0);
    client.set_read_timeout(options.readTimeoutSeconds, 0);
    client.set_keep_alive(false);
    {
        std::lock_guard lock(worker.mutex);
        if (worker.aborted) {
            response.outcome = HttpOutcome::Aborted;
            response.error = "Aborted";
            return response;
        }
        worker.client = &client;
    }
    httplib::Result result = client.Get(path);
    {
        std::lock_guard lock(worker.mutex);
        worker.client = nullptr;
    }
    if (!result) {
        response.outcome = worker.aborted ? HttpOutcome::Aborted : HttpOutcome::ConnectionError;
        response.error = worker.aborted ? "Aborted" : httplib::to_string(result.error());
        return response;
    }
    response.status = result->status;
    response.body = result->body;
    if (result->status >= 200 && result->status < 300) {
        response.outcome = HttpOutcome::Success;
    } else {
        response.outcome = HttpOutcome::ProtocolError;
        response.error = "HTTP/1.1 " + std::to_string(result->status) + " " + result->reason;
    }
    return response;
}

}  // namespace Platform
