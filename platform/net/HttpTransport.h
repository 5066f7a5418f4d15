// The cpp-httplib side of HttpRequest and HttpListener, built as a module of its own and opened on first use, so
// that a run which never asks the network never loads the HTTP library and its TLS start-up. Owned by the platform
// net module.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::HttpTransport {

using Headers = std::vector<std::pair<std::string, std::string>>;

// One request's end: `answered` with a status line, or a cpp-httplib error number.
struct Answer {
    bool answered = false;
    int error = 0;
    int status = 0;
    std::string body;
    std::string reason;
    Headers headers;
};

// A request the listener received: the path without its query, the query decoded, in text order.
struct Incoming {
    std::string method;
    std::string path;
    std::string target;  // as sent: path and query, still encoded
    Headers query;
};

// What a listener's handler gives back; not `answered` means the listener is stopping and the request gets none.
struct Reply {
    bool answered = false;
    std::string contentType;
    std::string body;
};

// Runs on a listener thread and may block there until the main thread decides.
using Serve = std::function<Reply(const Incoming&)>;

// What the module offers. A client lives from `open` to `close`; `stop` may come from another thread while `get`
// or `post` runs on it. A listener lives from `listen` to `stopListening`, which returns once its threads ended.
struct Table {
    void* (*open)(const std::string& host, int port, int connectTimeoutSeconds, int readTimeoutSeconds);
    // "https://host[:port]" or "http://host[:port]"; peers of https are checked against the system's CAs.
    void* (*openUrl)(const std::string& schemeHostPort, int connectTimeoutSeconds, int readTimeoutSeconds);
    Answer (*get)(void* client, const std::string& path);
    // An empty content type sends no "Content-Type" header.
    Answer (*post)(void* client, const std::string& path, const Headers& headers, const std::string& body,
                   const std::string& contentType);
    void (*stop)(void* client);
    void (*close)(void* client);
    std::string (*errorName)(int error);
    // Null with `error` set when the address cannot be taken (in use, no such address).
    void* (*listen)(const std::string& host, int port, Serve serve, std::string& error);
    int (*listenerPort)(void* listener);
    void (*stopListening)(void* listener);
};

// The module, opened on the first call from the platform side; null (logged once) when it cannot be opened.
const Table* Load();

}  // namespace Platform::HttpTransport

/// The module's only entry point, looked up by name when it is opened.
extern "C" const Platform::HttpTransport::Table* MirelockHttpTransport();
