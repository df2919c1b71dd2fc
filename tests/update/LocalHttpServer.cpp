/*
 * Serves canned HTTP responses over plain sockets, including deliberately broken ones whose
 * announced length and sent bytes disagree. The constructor opens the listener and starts a thread
 * that waits on both the listener and a pipe; the destructor writes to the pipe to end that
 * thread. Tests change responses and read counts from their own thread, so both tables are used
 * under the mutex.
 */
#include "update/LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace velmora::update::testing {
namespace {

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that hung up
// into an error return, where SIGPIPE could end the test process.
void sendAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t sent = ::send(fd, data, length, MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        data += sent;
        length -= static_cast<std::size_t>(sent);
    }
}

} // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero, so the system picks a free one, and getsockname reads it back for url.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
        ::pipe2(wake_, O_CLOEXEC) != 0) {
        throw std::runtime_error("the test server could not listen");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

LocalHttpServer::~LocalHttpServer() {
    // The byte wakes the poll, and the descriptors are closed only after the join, when the thread
    // no longer uses them.
    const char stop = 's';
    (void)::write(wake_[1], &stop, 1);
    thread_.join();
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
}

void LocalHttpServer::serve(const std::string& path, Response response) {
    std::lock_guard lock(mutex_);
    responses_[path] = std::move(response);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LocalHttpServer::requests(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = requests_.find(path);
    return found == requests_.end() ? 0 : found->second;
}

void LocalHttpServer::run() {
    while (true) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            continue;
        }
        // Looked at before the listener, so a stop wins over a waiting connection.
        if (waits[1].revents != 0) {
            return;
        }
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            answer(connection);
            ::close(connection);
        }
    }
}

void LocalHttpServer::answer(int connection) {
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers, however the bytes are split; five seconds
    // of silence drops the client.
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd wait{connection, POLLIN, 0};
        if (::poll(&wait, 1, 5000) <= 0) {
            return;
        }
        const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            return;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
    // For "GET /feed.json HTTP/1.1" start is 4 and the next space is at 14, which gives the ten
    // characters of the path.
    const std::size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    Response response;
    {
        // The response is copied under the lock and sent after its release, so a slow client does
        // not block serve. Requests answered with 404 are counted too.
        std::lock_guard lock(mutex_);
        ++requests_[path];
        const auto found = responses_.find(path);
        response = found != responses_.end() ? found->second : Response{404, "not here"};
    }
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " Canned\r\n";
    if (response.announceLength) {
        head += "Content-Length: " +
                std::to_string(response.announcedLength.value_or(response.body.size())) + "\r\n";
    }
    head += "Connection: close\r\n\r\n";
    sendAll(connection, head.data(), head.size());
    // Clamped to the body, so a larger sendOnly cannot read past its end.
    const std::size_t length =
        std::min(response.sendOnly.value_or(response.body.size()), response.body.size());
    sendAll(connection, response.body.data(), length);
}

} // namespace velmora::update::testing
