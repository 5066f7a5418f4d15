/*
 * Bridges blocking listener threads and coroutines on the main thread. For each request the serve
 * closure posts a Pending to the main thread and sleeps; Inbox gives it to a waiting GetContext or
 * queues it, and Reply stores the answer and wakes the sleeper. The mutex in Shared guards the
 * reply and the stopping flag, while Inbox has no lock because only the main thread touches it.
 * Stop must raise the flag before it shuts the server down, or the sleeping threads would hold it
 * up.
 */
#include "platform/net/HttpListener.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "platform/async/MainThread.h"
#include "platform/net/HttpTransport.h"

namespace Platform {

// What the listener's threads and the main thread share; guarded by `mutex`.
struct HttpListenerContext::Shared {
    std::mutex mutex;
    // One condition serves all held requests, so it is signalled with notify_all and each thread
    // checks its own Pending.
    std::condition_variable changed;
    // Goes from false to true once and is not reset; a new listener gets a new Shared.
    bool stopping = false;
};

// One request, from its arrival on a listener thread to its reply or the listener's stop.
struct HttpListenerContext::Pending {
    HttpTransport::Incoming incoming;
    HttpHeaders query;
    // Guarded by the mutex in Shared, together with reply.
    bool replied = false;
    HttpTransport::Reply reply;
};

// Main thread only: requests not handed out yet and the tasks waiting for one.
struct HttpListener::Inbox {
    // arrived and waiting are not filled at the same time: a request queues only when nobody
    // waits, and a task waits only when nothing is queued.
    std::deque<std::shared_ptr<HttpListenerContext>> arrived;
    std::vector<AsyncValue<std::shared_ptr<HttpListenerContext>>> waiting;
    std::shared_ptr<HttpListenerContext::Shared> shared;
    bool stopped = false;

    void Arrive(std::shared_ptr<HttpListenerContext::Pending> pending) {
        // A request posted before Stop can be pumped after it; its connection has already ended,
        // so it is dropped.
        if (stopped) return;
        auto context = std::make_shared<HttpListenerContext>(shared, std::move(pending));
        if (waiting.empty()) {
            arrived.push_back(std::move(context));
            return;
        }
        // Taken out of the list before Set, so a resumed task that calls GetContext again finds
        // the list in order.
        auto next = waiting.front();
        waiting.erase(waiting.begin());
        next.Set(std::move(context));
    }
};

HttpListenerContext::HttpListenerContext(std::shared_ptr<Shared> shared, std::shared_ptr<Pending> pending)
    : _shared(std::move(shared)), _pending(std::move(pending)) {}

const std::string& HttpListenerContext::Method() const {
    return _pending->incoming.method;
}

const std::string& HttpListenerContext::Path() const {
    return _pending->incoming.path;
}

const HttpHeaders& HttpListenerContext::Query() const {
    return _pending->query;
}

std::optional<std::string> HttpListenerContext::QueryValue(std::string_view name) const {
    // With "a=1&a=2" the name "a" gives "1". A parameter with an empty value gives an empty
    // string, not nullopt.
    for (const auto& [key, value] : _pending->query)
        if (key == name) return value;
    return std::nullopt;
}

void HttpListenerContext::Reply(std::string_view contentType, std::string body) {
    {
        std::lock_guard lock(_shared->mutex);
        // Checked under the mutex together with the write, so a second reply cannot overwrite one
        // the listener thread is about to copy.
        if (_pending->replied || _shared->stopping) return;
        _pending->reply = {true, std::string(contentType), std::move(body)};
        _pending->replied = true;
    }
    _shared->changed.notify_all();
}

HttpListener::HttpListener(void* server, int port, std::shared_ptr<HttpListenerContext::Shared> shared,
                           std::shared_ptr<Inbox> inbox)
    : _server(server), _port(port), _shared(std::move(shared)), _inbox(std::move(inbox)) {}

std::unique_ptr<HttpListener> HttpListener::Start(const std::string& host, int port) {
    const HttpTransport::Table* transport = HttpTransport::Load();
    if (!transport) throw std::runtime_error("HTTP module missing: cannot listen on " + host);
    auto shared = std::make_shared<HttpListenerContext::Shared>();
    auto inbox = std::make_shared<Inbox>();
    inbox->shared = shared;
    // Weak, so that the closure held by the server does not keep the inbox alive; a post that
    // arrives after the inbox is gone does nothing.
    std::weak_ptr<Inbox> mailbox = inbox;
    // Runs on the listener's threads: hands the request to the main thread and holds the connection until the
    // main thread replies or the listener stops.
    auto serve = [shared, mailbox](const HttpTransport::Incoming& incoming) {
        auto pending = std::make_shared<HttpListenerContext::Pending>();
        pending->incoming = incoming;
        pending->query = incoming.query;
        std::unique_lock lock(shared->mutex);
        // Tested under the lock, so a request that comes in after Stop set the flag is neither
        // posted nor held.
        if (shared->stopping) return HttpTransport::Reply{};
        MainThread::Post([mailbox, pending] {
            if (auto box = mailbox.lock()) box->Arrive(pending);
        });
        // Releases the mutex while asleep, which lets Reply and Stop in. The condition also sends
        // the thread back to sleep when another request's reply woke it.
        shared->changed.wait(lock, [&] { return pending->replied || shared->stopping; });
        // A reply stored before the stop is still sent, even if both happened before this thread
        // woke.
        return pending->replied ? pending->reply : HttpTransport::Reply{};
    };
    std::string error;
    void* server = transport->listen(host, port, serve, error);
    if (!server) throw std::runtime_error(error);
    // For port 0 this is the port the system picked, which Port() then reports.
    const int bound = transport->listenerPort(server);
    return std::unique_ptr<HttpListener>(new HttpListener(server, bound, std::move(shared), std::move(inbox)));
}

HttpListener::~HttpListener() {
    Stop();
}

bool HttpListener::IsListening() const {
    return _server != nullptr;
}

Task<std::shared_ptr<HttpListenerContext>> HttpListener::GetContext() {
    const auto inbox = _inbox;  // this task may outlive the listener object
    if (inbox->stopped) throw std::runtime_error("the listener has stopped");
    if (!inbox->arrived.empty()) {
        auto context = inbox->arrived.front();
        inbox->arrived.pop_front();
        co_return context;
    }
    AsyncValue<std::shared_ptr<HttpListenerContext>> next;
    // The copy in the list and the one awaited below stand for the same result, so Set or PostSet
    // on the first resumes this task.
    inbox->waiting.push_back(next);
    std::shared_ptr<HttpListenerContext> context = co_await next;
    // Null comes only from Stop; Arrive hands over a context it has just made.
    if (!context) throw std::runtime_error("the listener stopped before a request arrived");
    co_return context;
}

void HttpListener::Stop() {
    if (!_server) return;
    {
        std::lock_guard lock(_shared->mutex);
        _shared->stopping = true;
    }
    _shared->changed.notify_all();
    // Called without the mutex, because the held threads need it to wake and return before the
    // server can finish. The table is not null here, as _server could only come from it.
    HttpTransport::Load()->stopListening(_server);  // returns once every held request has ended
    _server = nullptr;
    // Makes later GetContext calls throw and late Arrive calls return.
    _inbox->stopped = true;
    _inbox->arrived.clear();
    // Woken at the next pump, never inside Stop: a waiter may own this listener.
    for (auto& waiter : _inbox->waiting) waiter.PostSet(nullptr);
    _inbox->waiting.clear();
}

}  // namespace Platform
