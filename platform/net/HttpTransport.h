// The cpp-httplib side of HttpRequest, built as a module of its own and opened on the first request, so that a run
// which never asks the network never loads the HTTP library and its TLS start-up. Owned by HttpRequest.
#pragma once

#include <string>

namespace Platform::HttpTransport {

// One GET's end: `answered` with a status line, or a cpp-httplib error number.
struct Answer {
    bool answered = false;
    int error = 0;
    int status = 0;
    std::string body;
    std::string reason;
};

// What the module offers. A client lives from `open` to `close`; `stop` may come from another thread while `get`
// runs on it.
struct Table {
    void* (*open)(const std::string& host, int port, int connectTimeoutSeconds, int readTimeoutSeconds);
    Answer (*get)(void* client, const std::string& path);
    void (*stop)(void* client);
    void (*close)(void* client);
    std::string (*errorName)(int error);
};

}  // namespace Platform::HttpTransport

/// The module's only entry point, looked up by name when it is opened.
extern "C" const Platform::HttpTransport::Table* MirelockHttpTransport();
