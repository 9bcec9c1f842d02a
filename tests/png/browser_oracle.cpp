#include "browser_oracle.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

extern char **environ;

namespace browser_oracle {
namespace {

// The page: decodes each pair as the browser shows it and posts one verdict per pair, then "done".
const char kPage[] = R"PAGE(<!doctype html><html><body><script>
"use strict";
async function decode(path, type) {
  const response = await fetch(path);
  const decoder = new ImageDecoder({data: response.body, type,
                                    colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  await decoder.completed;
  await decoder.tracks.ready;
  const track = decoder.tracks.selectedTrack;
  const result = {count: track.frameCount, repetitions: String(track.repetitionCount), frames: []};
  for (let i = 0; i < track.frameCount; ++i) {
    // A damaged last frame is shown as far as it goes, so incomplete frames are taken too.
    const decoded = await decoder.decode({frameIndex: i, completeFramesOnly: false});
    const image = decoded.image;
    const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    result.frames.push({width: canvas.width, height: canvas.height, duration: image.duration,
                        pixels: context.getImageData(0, 0, canvas.width, canvas.height).data});
    image.close();
  }
  decoder.close();
  return result;
}
function colour(p, k) {
  return p[k + 3] === 0 ? 'transparent'
      : 'rgba(' + [p[k], p[k + 1], p[k + 2], p[k + 3]].join(',') + ')';
}
async function compare(k) {
  const problems = [];
  let gif, png;
  try { gif = await decode('/gif/' + k, 'image/gif'); } catch (e) { return [0, ['GIF: ' + e]]; }
  try { png = await decode('/png/' + k, 'image/png'); } catch (e) { return [gif.count, ['PNG: ' + e]]; }
  if (gif.count !== png.count) problems.push(`frames: GIF ${gif.count}, PNG ${png.count}`);
  if (gif.repetitions !== png.repetitions)
    problems.push(`repetitions: GIF ${gif.repetitions}, PNG ${png.repetitions}`);
  for (let i = 0; i < Math.min(gif.frames.length, png.frames.length); ++i) {
    const a = gif.frames[i], b = png.frames[i];
    if (a.duration !== b.duration) problems.push(`frame ${i}: duration GIF ${a.duration}, PNG ${b.duration}`);
    if (a.width !== b.width || a.height !== b.height) {
      problems.push(`frame ${i}: size GIF ${a.width}x${a.height}, PNG ${b.width}x${b.height}`);
      continue;
    }
    const p = a.pixels, q = b.pixels;
    let differing = 0, first = '';
    for (let j = 0; j < p.length; j += 4) {
      if (p[j + 3] === 0 && q[j + 3] === 0) continue;  // transparent whatever the colour
      if (p[j] === q[j] && p[j + 1] === q[j + 1] && p[j + 2] === q[j + 2] && p[j + 3] === q[j + 3]) continue;
      if (differing++ === 0) {
        const x = (j / 4) % a.width, y = Math.floor(j / 4 / a.width);
        first = ` first at (${x},${y}): GIF ${colour(p, j)}, PNG ${colour(q, j)}`;
      }
    }
    if (differing > 0) problems.push(`frame ${i}: ${differing} pixels differ,${first}`);
  }
  return [gif.count, problems];
}
(async () => {
  const count = Number(await (await fetch('/count')).text());
  for (let k = 0; k < count; ++k) {
    let verdict;
    try {
      verdict = await Promise.race([compare(k), new Promise(done => setTimeout(() => done([0, ['timed out']]), 30000))]);
    } catch (e) {
      verdict = [0, ['page: ' + e]];
    }
    await fetch('/verdict/' + k, {method: 'POST', body: [String(verdict[0]), ...verdict[1]].join('\n')});
  }
  await fetch('/done', {method: 'POST', body: ''});
})();
</script></body></html>
)PAGE";

constexpr auto kTimeLimit = std::chrono::minutes(5);

bool send_all(int fd, const std::string &bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

// Serves the page, the files and the verdicts on 127.0.0.1 until it is destroyed.
class Server {
public:
    explicit Server(const std::vector<Pair> &pairs) : m_pairs(pairs), m_verdicts(pairs.size()) {
        for (size_t k = 0; k < pairs.size(); ++k) m_verdicts[k].name = pairs[k].name;
    }

    ~Server() {
        if (m_listener >= 0) {
            ::shutdown(m_listener, SHUT_RDWR);
            ::close(m_listener);
        }
        if (m_acceptor.joinable()) m_acceptor.join();
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_closing = true;
            for (int fd : m_open) ::shutdown(fd, SHUT_RDWR);
        }
        for (std::thread &thread : m_connections) thread.join();
    }

    // The port it listens on, or 0 when it could not.
    int start() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listener < 0) return 0;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 16) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return 0;
        m_acceptor = std::thread([this] { accept_loop(); });
        return ntohs(address.sin_port);
    }

    // Waits until the page said it is done, the time is up or stop() says to give up.
    bool wait_done(const std::function<bool()> &stop) {
        const auto until = std::chrono::steady_clock::now() + kTimeLimit;
        std::unique_lock<std::mutex> hold(m_lock);
        while (!m_done) {
            if (std::chrono::steady_clock::now() >= until) return false;
            m_changed.wait_for(hold, std::chrono::milliseconds(100));
            hold.unlock();
            const bool give_up = stop();
            hold.lock();
            if (give_up && !m_done) return false;
        }
        return true;
    }

    std::vector<Verdict> verdicts() {
        std::lock_guard<std::mutex> hold(m_lock);
        std::vector<Verdict> done;
        for (size_t k = 0; k < m_verdicts.size(); ++k)
            if (m_received.count(k) != 0) done.push_back(m_verdicts[k]);
        return done;
    }

private:
    void accept_loop() {
        for (;;) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_closing) {
                ::close(fd);
                return;
            }
            m_open.push_back(fd);
            m_connections.emplace_back([this, fd] { serve(fd); });
        }
    }

    // Requests on one connection, one after the other, until the browser closes it.
    void serve(int fd) {
        std::string buffer;
        char chunk[65536];
        for (;;) {
            size_t end;
            while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) return finish(fd);
                buffer.append(chunk, size_t(n));
            }
            const std::string head = buffer.substr(0, end);
            buffer.erase(0, end + 4);
            std::string lower = head;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            size_t body_length = 0;
            const size_t field = lower.find("\r\ncontent-length:");
            if (field != std::string::npos) body_length = size_t(std::strtoull(lower.c_str() + field + 17, nullptr, 10));
            while (buffer.size() < body_length) {
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) return finish(fd);
                buffer.append(chunk, size_t(n));
            }
            const std::string body = buffer.substr(0, body_length);
            buffer.erase(0, body_length);
            std::istringstream first_line(head);
            std::string method, path;
            first_line >> method >> path;
            if (!send_all(fd, respond(method, path, body))) return finish(fd);
        }
    }

    void finish(int fd) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_open.erase(std::remove(m_open.begin(), m_open.end(), fd), m_open.end());
        ::close(fd);
    }

    std::string respond(const std::string &method, const std::string &path, const std::string &body) {
        std::string content;
        std::string type = "application/octet-stream";
        bool found = true;
        auto pair_at = [this, &path](size_t prefix, size_t *k) {
            *k = size_t(std::strtoull(path.c_str() + prefix, nullptr, 10));
            return *k < m_pairs.size();
        };
        size_t k = 0;
        if (method == "GET" && path == "/") {
            content = kPage;
            type = "text/html";
        } else if (method == "GET" && path == "/count") {
            content = std::to_string(m_pairs.size());
            type = "text/plain";
        } else if (method == "GET" && path.rfind("/gif/", 0) == 0 && pair_at(5, &k)) {
            content.assign(m_pairs[k].gif.begin(), m_pairs[k].gif.end());
        } else if (method == "GET" && path.rfind("/png/", 0) == 0 && pair_at(5, &k)) {
            content.assign(m_pairs[k].png.begin(), m_pairs[k].png.end());
        } else if (method == "POST" && path.rfind("/verdict/", 0) == 0 && pair_at(9, &k)) {
            std::lock_guard<std::mutex> hold(m_lock);
            std::istringstream lines(body);
            std::string line;
            std::getline(lines, line);
            m_verdicts[k].frames = std::strtoll(line.c_str(), nullptr, 10);
            m_verdicts[k].problems.clear();
            while (std::getline(lines, line)) m_verdicts[k].problems.push_back(line);
            m_received.insert(k);
        } else if (method == "POST" && path == "/done") {
            std::lock_guard<std::mutex> hold(m_lock);
            m_done = true;
            m_changed.notify_all();
        } else {
            found = false;
        }
        return std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") + "\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(content.size()) + "\r\nCache-Control: no-store\r\n\r\n" +
               content;
    }

    const std::vector<Pair> &m_pairs;
    std::mutex m_lock;  // guards everything below
    std::condition_variable m_changed;
    std::vector<Verdict> m_verdicts;
    std::set<size_t> m_received;
    bool m_done = false;
    bool m_closing = false;
    std::vector<int> m_open;
    std::vector<std::thread> m_connections;
    int m_listener = -1;
    std::thread m_acceptor;
};

std::string tail_of(const std::string &path) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

}  // namespace

std::string find_browser() {
    if (const char *named = std::getenv("VANTOREL_BROWSER"); named != nullptr && named[0] != '\0') return named;
    const char *path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/chromium";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

bool compare(const std::string &browser, const std::vector<Pair> &pairs, std::vector<Verdict> *verdicts,
             std::string *failure) {
    Server server(pairs);
    const int port = server.start();
    if (port == 0) {
        *failure = "no port on 127.0.0.1 for the page";
        return false;
    }
    char folder_template[] = "/tmp/vantorel-browser-XXXXXX";
    if (::mkdtemp(folder_template) == nullptr) {
        *failure = "no folder for the browser's profile";
        return false;
    }
    const std::string folder = folder_template;
    const std::string log = folder + "/browser.log";
    // Headless, without the sandbox (it needs privileges that test machines and root lack), and
    // without any of the network services that would otherwise keep it waiting.
    std::vector<std::string> arguments = {browser,
                                          "--headless",
                                          "--no-sandbox",
                                          "--disable-gpu",
                                          "--disable-dev-shm-usage",
                                          "--disable-quic",
                                          "--no-first-run",
                                          "--disable-background-networking",
                                          "--disable-component-update",
                                          "--disable-sync",
                                          "--user-data-dir=" + folder + "/profile",
                                          "http://127.0.0.1:" + std::to_string(port) + "/"};
    std::vector<char *> argv;
    for (std::string &argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);  // its own group, so that its helpers end with it
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, browser.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    bool finished = false;
    if (spawned != 0) {
        *failure = browser + " could not be started: " + std::strerror(spawned);
    } else {
        bool exited = false;
        finished = server.wait_done([pid, &exited] {
            int status = 0;
            exited = ::waitpid(pid, &status, WNOHANG) == pid;
            return exited;
        });
        if (!finished)
            *failure = std::string(exited ? "the browser ended" : "the browser did not finish in time") +
                       " before every pair was compared; its last output:\n" + tail_of(log);
        ::kill(-pid, SIGKILL);
        if (!exited) ::waitpid(pid, nullptr, 0);
    }
    *verdicts = server.verdicts();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return finished;
}

}  // namespace browser_oracle
