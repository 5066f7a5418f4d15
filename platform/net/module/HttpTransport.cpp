#include "platform/net/HttpTransport.h"

#include <httplib.h>

namespace {

using Platform::HttpTransport::Answer;

void* Open(const std::string& host, int port, int connectTimeoutSeconds, int readTimeoutSeconds) {
    auto* client = new httplib::Client(host, port);
    client->set_connection_timeout(connectTimeoutSeconds, 0);
    client->set_read_timeout(readTimeoutSeconds, 0);
    client->set_keep_alive(false);
    return client;
}

Answer Get(void* client, const std::string& path) {
    Answer answer;
    httplib::Result result = static_cast<httplib::Client*>(client)->Get(path);
    if (!result) {
        answer.error = static_cast<int>(result.error());
        return answer;
    }
    answer.answered = true;
    answer.status = result->status;
    answer.body = result->body;
    answer.reason = result->reason;
    return answer;
}

void Stop(void* client) {
    static_cast<httplib::Client*>(client)->stop();
}

void Close(void* client) {
    delete static_cast<httplib::Client*>(client);
}

std::string ErrorName(int error) {
    return httplib::to_string(static_cast<httplib::Error>(error));
}

const Platform::HttpTransport::Table kTable{Open, Get, Stop, Close, ErrorName};

}  // namespace

extern "C" __attribute__((visibility("default"))) const Platform::HttpTransport::Table* MirelockHttpTransport() {
    return &kTable;
}
