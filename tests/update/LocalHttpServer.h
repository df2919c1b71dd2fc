#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace velmora::update::testing {

// A small HTTP server on 127.0.0.1 for the tests, answering GET requests from a table of
// canned responses on a thread of its own, one connection at a time.
class LocalHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body = {};
        std::optional<std::size_t> announcedLength = std::nullopt; // the body's size when unset
        bool announceLength = true;                                // send Content-Length
        std::optional<std::size_t> sendOnly = std::nullopt;        // then drop the connection
    };

    // Listens on a free port of 127.0.0.1.
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Answers GET `path` with `response` from now on; other paths get 404.
    void serve(const std::string& path, Response response);
    // The address of `path` on this server.
    std::string url(const std::string& path) const;
    // How many requests for `path` arrived.
    int requests(const std::string& path) const;

private:
    void run();
    void answer(int connection);

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Response> responses_ = {}; // guarded by mutex_
    std::map<std::string, int> requests_ = {};       // guarded by mutex_
    std::thread thread_;
};

} // namespace velmora::update::testing
