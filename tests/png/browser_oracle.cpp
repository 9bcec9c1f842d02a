/*
 * Runs a headless browser on a page served from this process and collects what the page posts
 * back. compare() and show() each build a Server with a page and a handler over the caller's
 * files, then run_page() starts the browser and waits. The script fetches the files by number,
 * decodes them and posts one result per file, which the handler parses into a vector under the
 * server's lock, until "/done" ends the wait. pictures_of() and hold() work afterwards on finished
 * results, without a browser. The text the scripts post and the parsers read_verdict() and
 * read_shown() form one protocol and have to change together.
 */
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
#include <cstdio>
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

#include "png_reader.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the browser
// inherits the test's environment.
extern char **environ;

namespace browser_oracle {
namespace {

// The pages' script: what both pages share (hashes, decoding, comparing frames), then the main part of
// each. The comparing page decodes each pair as the browser shows it and posts one verdict per pair,
// then "done". A verdict's first line is the GIF's frame count; then lines that begin "P " (a problem
// of the animated PNG), "F " (of the whole frames), "G ", "A ", "W " (how the GIF, the animated PNG and
// the whole frames were shown). The showing page posts, per file, how the browser shows it: its
// frames' sizes and durations, then their pixels.
const char kScript[] = R"PAGE("use strict";
// Two 32-bit hashes of the pixels, every transparent pixel taken as 0.
function hash(pixels) {
  const words = new Uint32Array(pixels.buffer, pixels.byteOffset, pixels.length / 4);
  let a = 0x811c9dc5, b = 0x2545f491;
  for (let i = 0; i < words.length; ++i) {
    const w = (words[i] >>> 24) === 0 ? 0 : words[i];
    a = Math.imul(a ^ w, 16777619);
    b = Math.imul(b ^ (w >>> 7 | w << 25), 0x5bd1e995) ^ (b >>> 13);
  }
  return (a >>> 0).toString(16).padStart(8, '0') + (b >>> 0).toString(16).padStart(8, '0');
}
// The decoder is given the whole file at once: fed from a stream, Firefox may settle a frame while the
// rest of the file is still on its way, and a first frame decoded before the file shows itself an
// animation has no duration (as a still image's).
async function decode(path, type) {
  const data = await (await fetch(path)).arrayBuffer();
  const decoder = new ImageDecoder({data, type, colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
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
    const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
    result.frames.push({width: canvas.width, height: canvas.height, duration: image.duration, pixels,
                        hash: hash(pixels)});
    image.close();
  }
  decoder.close();
  return result;
}
// A still image as the browser shows it.
async function decode_still(path) {
  const blob = await (await fetch(path)).blob();
  const image = await createImageBitmap(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
  const canvas = new OffscreenCanvas(image.width, image.height);
  const context = canvas.getContext('2d');
  context.drawImage(image, 0, 0);
  image.close();
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
  return {width: canvas.width, height: canvas.height, pixels, hash: hash(pixels)};
}
function shown(decoded) {
  return [`${decoded.count} ${decoded.repetitions}`,
          ...decoded.frames.map(f => `${f.width}x${f.height} ${f.duration} ${f.hash}`)];
}
function colour(p, k) {
  return p[k + 3] === 0 ? 'transparent'
      : 'rgba(' + [p[k], p[k + 1], p[k + 2], p[k + 3]].join(',') + ')';
}
// The problems of frame b against the GIF's frame a, each beginning with what.
function compare_frame(what, a, b, problems) {
  if (a.width !== b.width || a.height !== b.height) {
    problems.push(`${what}: size GIF ${a.width}x${a.height}, PNG ${b.width}x${b.height}`);
    return;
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
  if (differing > 0) problems.push(`${what}: ${differing} pixels differ,${first}`);
}
)PAGE";

// Main part of the comparing page, run after kScript, whose decode(), shown() and compare_frame()
// it calls. Pairs are checked one after the other. A pair that takes over 60 seconds gets a fixed
// verdict with both a P and an F line, so the loop goes on to the next pair. A GIF that fails to
// decode is reported as a problem only for the outputs the pair has, since both blocks start from
// the same failure text.
const char kComparePage[] = R"PAGE(async function check(k) {
  const [has_png, files] = (await (await fetch('/pair/' + k)).text()).split(' ').map(Number);
  const lines = [];
  // A GIF the browser cannot show is a problem; the converter's files are still shown, so that
  // another browser's view of the GIF can be held against them.
  let gif, failed = '';
  try {
    gif = await decode('/gif/' + k, 'image/gif');
  } catch (e) {
    failed = 'GIF: ' + e;
    gif = {count: 0, repetitions: '', frames: []};
  }
  lines.push(String(gif.count));
  if (!failed) lines.push(...shown(gif).map(line => 'G ' + line));
  if (has_png) {
    const problems = failed ? [failed] : [];
    try {
      const png = await decode('/png/' + k, 'image/png');
      lines.push(...shown(png).map(line => 'A ' + line));
      if (!failed && gif.count !== png.count) problems.push(`frames: GIF ${gif.count}, PNG ${png.count}`);
      if (!failed && gif.repetitions !== png.repetitions)
        problems.push(`repetitions: GIF ${gif.repetitions}, PNG ${png.repetitions}`);
      for (let i = 0; i < Math.min(gif.frames.length, png.frames.length); ++i) {
        const a = gif.frames[i], b = png.frames[i];
        if (a.duration !== b.duration) problems.push(`frame ${i}: duration GIF ${a.duration}, PNG ${b.duration}`);
        compare_frame(`frame ${i}`, a, b, problems);
      }
    } catch (e) {
      problems.push('PNG: ' + e);
    }
    lines.push(...problems.map(problem => 'P ' + problem));
  }
  if (files > 0) {
    const problems = failed ? [failed] : [];
    if (!failed && files !== gif.count) problems.push(`frames: GIF ${gif.count}, files ${files}`);
    for (let i = 0; i < files; ++i) {
      try {
        const still = await decode_still(`/frame/${k}/${i}`);
        lines.push(`W ${still.width}x${still.height} ${still.hash}`);
        if (i < gif.frames.length) compare_frame(`file ${i + 1}`, gif.frames[i], still, problems);
      } catch (e) {
        problems.push(`file ${i + 1}: ` + e);
      }
    }
    lines.push(...problems.map(problem => 'F ' + problem));
  }
  return lines;
}
(async () => {
  const count = Number(await (await fetch('/count')).text());
  for (let k = 0; k < count; ++k) {
    let lines;
    try {
      lines = await Promise.race([check(k), new Promise(done => setTimeout(() => done(['0', 'P timed out', 'F timed out']), 60000))]);
    } catch (e) {
      lines = ['0', 'P page: ' + e, 'F page: ' + e];
    }
    await fetch('/verdict/' + k, {method: 'POST', body: lines.join('\n')});
  }
  await fetch('/done', {method: 'POST', body: ''});
})();
)PAGE";

// Main part of the showing page. Its body is a text head, an empty line and then raw RGBA bytes,
// sent as a Blob because the pixels are not text. Newlines in an error message are turned into
// spaces, as an empty line inside it would end the head early. The 60 second limit works as in the
// comparing page.
const char kShowPage[] = R"PAGE(// A file as the browser shows it. Chromium's ImageDecoder refuses a GIF whose first frame is only
// partly decoded; an <img> element shows that frame, drawn on a canvas, as the only one.
async function decode_img(path) {
  const image = new Image();
  await new Promise((done, failed) => { image.onload = done; image.onerror = () => failed(new Error('not shown')); image.src = path; });
  const canvas = document.createElement('canvas');
  canvas.width = image.naturalWidth;
  canvas.height = image.naturalHeight;
  const context = canvas.getContext('2d', {colorSpace: 'srgb', willReadFrequently: true});
  context.drawImage(image, 0, 0);
  const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
  return {count: 1, repetitions: '', frames: [{width: canvas.width, height: canvas.height, duration: 0, pixels}]};
}
async function show(k) {
  const type = await (await fetch('/type/' + k)).text();
  let decoded, way = 'decoder';
  try {
    decoded = await decode('/file/' + k, type);
  } catch (e) {
    try {
      decoded = await decode_img('/file/' + k);
      way = 'img';
    } catch (e2) {
      return new Blob([`error ${String(e).replace(/\n/g, ' ')}\n\n`]);
    }
  }
  const head = [`${way} ${decoded.repetitions}`, ...decoded.frames.map(f => `${f.width} ${f.height} ${f.duration}`)];
  return new Blob([head.join('\n') + '\n\n', ...decoded.frames.map(f => f.pixels)]);
}
(async () => {
  const count = Number(await (await fetch('/count')).text());
  for (let k = 0; k < count; ++k) {
    let body;
    try {
      body = await Promise.race([show(k), new Promise(done => setTimeout(() => done(new Blob(['error timed out\n\n'])), 60000))]);
    } catch (e) {
      body = new Blob([`error page: ${e}\n\n`]);
    }
    await fetch('/shown/' + k, {method: 'POST', body});
  }
  await fetch('/done', {method: 'POST', body: ''});
})();
)PAGE";

// The shared script has to come before the main part: both go into one script element, and "use
// strict" counts only as the first statement.
std::string page_of(const char *main_part) {
    return std::string("<!doctype html><html><body><script>\n") + kScript + main_part + "</script></body></html>\n";
}

constexpr auto kTimeLimit = std::chrono::minutes(7);  // within the test's 10 minutes, with the conversions before it

// Firefox's user.js for the run's profile: no first-start pages, no updates, telemetry, safe-browsing
// lists or other network services.
const char kFirefoxPreferences[] = R"PREFS(
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.healthreport.uploadEnabled", false);
user_pref("toolkit.telemetry.enabled", false);
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("app.update.auto", false);
user_pref("extensions.update.enabled", false);
user_pref("browser.safebrowsing.malware.enabled", false);
user_pref("browser.safebrowsing.phishing.enabled", false);
user_pref("browser.safebrowsing.downloads.enabled", false);
user_pref("network.captive-portal-service.enabled", false);
user_pref("network.connectivity-service.enabled", false);
user_pref("browser.newtabpage.enabled", false);
)PREFS";

// The bytes of the whole frame whose number (from 0) is text.
bool frame_at(const Pair &pair, const std::string &text, std::string *content) {
    // Text without digits parses as 0, so empty text is refused separately; otherwise a path
    // ending in "/" would give the first frame.
    const size_t i = size_t(std::strtoull(text.c_str(), nullptr, 10));
    if (text.empty() || i >= pair.frames.size()) return false;
    content->assign(pair.frames[i].begin(), pair.frames[i].end());
    return true;
}

// Fills verdict from a body such as "2", "G 2 Infinity", "P frame 1: ...": the first line is the
// count, and in the others the first letter picks the list and the text from the third character
// on is kept. The lists are cleared first, so a verdict posted twice for a pair replaces the
// earlier one. The name is left as the caller set it.
void read_verdict(const std::string &body, Verdict *verdict) {
    std::istringstream lines(body);
    std::string line;
    std::getline(lines, line);
    verdict->frames = std::strtoll(line.c_str(), nullptr, 10);
    verdict->problems.clear();
    verdict->frame_problems.clear();
    verdict->gif_shown.clear();
    verdict->png_shown.clear();
    verdict->frames_shown.clear();
    while (std::getline(lines, line)) {
        // substr(2) throws on a line of fewer than two characters, so these are passed over.
        if (line.size() < 2) continue;
        const std::string rest = line.substr(2);
        switch (line[0]) {
        case 'P': verdict->problems.push_back(rest); break;
        case 'F': verdict->frame_problems.push_back(rest); break;
        case 'G': verdict->gif_shown.push_back(rest); break;
        case 'A': verdict->png_shown.push_back(rest); break;
        case 'W': verdict->frames_shown.push_back(rest); break;
        default: break;
        }
    }
}

// send() may take only part of the bytes, so the rest is offered again until nothing is left.
// MSG_NOSIGNAL turns a connection the browser has closed into a false return; without it SIGPIPE
// would end the test process.
bool send_all(int fd, const std::string &bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

// Serves a page and what it asks for on 127.0.0.1 until it is destroyed: "/" is the page, "/count"
// the number of files, "/done" (posted) ends the wait; every other request goes to the handler, which
// gives the content and its type, or false for none. The handler is called under the server's lock.
class Server {
public:
    using Handler = std::function<bool(const std::string &method, const std::string &path, const std::string &body,
                                       std::string *content, std::string *type)>;
    // Only stores its arguments; there is no socket or thread until start() is called.
    Server(std::string page, size_t count, Handler handler)
        : m_page(std::move(page)), m_count(count), m_handler(std::move(handler)) {}

    // Stops the threads in the order they depend on each other: first the acceptor, which adds
    // connections, then the connections. Shutting a socket down wakes the thread blocked in accept
    // or recv on it, which a join alone would wait for without end. After a start() that failed,
    // or none, there is no acceptor to join.
    ~Server() {
        if (m_listener >= 0) {
            ::shutdown(m_listener, SHUT_RDWR);
            ::close(m_listener);
        }
        // Only the acceptor thread appends to m_connections, so once it has ended the vector can
        // be walked without the lock.
        if (m_acceptor.joinable()) m_acceptor.join();
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_closing = true;
            // Shut down, not closed: the thread serving the socket closes it in finish(). Closing
            // it here too could hit a descriptor number that has been given out again.
            for (int fd : m_open) ::shutdown(fd, SHUT_RDWR);
        }
        // Joined after the lock is released, because a thread on its way out takes the same lock
        // in finish() and perhaps in respond(). Holding it here would deadlock.
        for (std::thread &thread : m_connections) thread.join();
    }

    // The port it listens on, or 0 when it could not.
    int start() {
        // SOCK_CLOEXEC keeps the listening socket out of the browser process that run_page()
        // starts later.
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listener < 0) return 0;
        // The zeroed address leaves the port at 0, which lets the system choose a free one, so
        // test runs side by side do not collide. getsockname() then writes the chosen port back
        // into address.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 16) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return 0;
        // Started only once the socket listens. A browser that connects before the first accept
        // waits in the socket's queue.
        m_acceptor = std::thread([this] { accept_loop(); });
        return ntohs(address.sin_port);
    }

    // Waits until the page said it is done, the time is up or stop() says to give up.
    bool wait_done(const std::function<bool()> &stop) {
        // The steady clock is used because a change of the system time would stretch or cut the
        // limit.
        const auto until = std::chrono::steady_clock::now() + kTimeLimit;
        std::unique_lock<std::mutex> hold(m_lock);
        while (!m_done) {
            if (std::chrono::steady_clock::now() >= until) return false;
            // Woken by "/done", or after 100 ms at the latest, so that stop() is asked regularly
            // even when the page posts nothing. A wake-up without cause does no harm, since the
            // loop tests m_done again.
            m_changed.wait_for(hold, std::chrono::milliseconds(100));
            // stop() runs without the lock, so that requests can be answered meanwhile.
            hold.unlock();
            const bool give_up = stop();
            hold.lock();
            // "/done" may have arrived while the lock was free. It wins over stop(), so a browser
            // that finished its work and ended at once still counts as finished.
            if (give_up && !m_done) return false;
        }
        return true;
    }

private:
    // Gives each accepted connection a thread of its own, as a browser opens several at once. Ends
    // when accept fails, which is how the destructor's shutdown of the listener reaches it.
    void accept_loop() {
        for (;;) {
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_closing) {
                ::close(fd);
                return;
            }
            // The descriptor is listed before its thread exists, and both happen under the lock,
            // so finish() finds it there when it comes to remove it.
            m_open.push_back(fd);
            m_connections.emplace_back([this, fd] { serve(fd); });
        }
    }

    // Requests on one connection, one after the other, until the browser closes it.
    void serve(int fd) {
        // Holds what was received but not yet used. One recv may bring the end of one request and
        // the start of the next, so only the bytes of the handled request are erased and the rest
        // stays for the next round.
        std::string buffer;
        char chunk[65536];
        for (;;) {
            size_t end;
            // A head ends at the first empty line and may arrive in pieces. The search is repeated
            // after each piece, so an end split between two of them is still found.
            while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0) return finish(fd);
                buffer.append(chunk, size_t(n));
            }
            const std::string head = buffer.substr(0, end);
            buffer.erase(0, end + 4);
            // Header names may come in any case, so the length is looked up in a lowered copy.
            // Method and path are read from the unchanged head.
            std::string lower = head;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            size_t body_length = 0;
            // The leading line break makes the name match only at the start of a line. The search
            // text is 17 characters long, so the number is read from field + 17; strtoull skips
            // the space before it. Without the header the body is taken as empty, as for a GET.
            const size_t field = lower.find("\r\ncontent-length:");
            if (field != std::string::npos) body_length = size_t(std::strtoull(lower.c_str() + field + 17, nullptr, 10));
            // The head's last recv may already have brought part of the body or all of it; only
            // what is lacking is waited for. A post to "/shown/" carries raw pixels and usually
            // takes many rounds.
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
            // respond() gives the lock back when it returns, before sending starts, so a slow
            // reader on one connection does not hold up the others.
            if (!send_all(fd, respond(method, path, body))) return finish(fd);
        }
    }

    // Removing and closing happen under one lock. The destructor walks m_open under the same lock
    // and so cannot shut down a number that is closed already and perhaps in use for something
    // else.
    void finish(int fd) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_open.erase(std::remove(m_open.begin(), m_open.end(), fd), m_open.end());
        ::close(fd);
    }

    // Builds the complete answer, head and content. The lock is held throughout, so handlers may
    // change their caller's data without a lock of their own, and must not call anything that
    // takes this one.
    std::string respond(const std::string &method, const std::string &path, const std::string &body) {
        std::string content;
        std::string type = "application/octet-stream";
        bool found = true;
        std::lock_guard<std::mutex> hold(m_lock);
        if (method == "GET" && path == "/") {
            content = m_page;
            type = "text/html";
        } else if (method == "GET" && path == "/count") {
            content = std::to_string(m_count);
            type = "text/plain";
        } else if (method == "POST" && path == "/done") {
            // Set under the lock that wait_done() holds while testing it, so the notification
            // cannot fall between its test and its wait.
            m_done = true;
            m_changed.notify_all();
        } else {
            found = m_handler(method, path, body, &content, &type);
        }
        // Connections stay open between requests, so Content-Length is what tells the browser
        // where an answer ends. no-store makes it ask again instead of showing a stored answer. A
        // 404 has the same form with whatever content the handler left, normally none.
        return std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") + "\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(content.size()) + "\r\nCache-Control: no-store\r\n\r\n" +
               content;
    }

    const std::string m_page;
    const size_t m_count;
    const Handler m_handler;
    std::mutex m_lock;  // guards everything below, and the handler's calls
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_closing = false;
    std::vector<int> m_open;
    std::vector<std::thread> m_connections;
    int m_listener = -1;
    std::thread m_acceptor;
};

// The file number at prefix characters into path (as in "/gif/3"), when it is below count.
bool number_at(const std::string &path, size_t prefix, size_t count, size_t *k) {
    *k = size_t(std::strtoull(path.c_str() + prefix, nullptr, 10));
    // The size test refuses a path that ends at the prefix: "/gif/" would otherwise parse as file
    // 0. Parsing stops at the first character that is no digit, so "/frame/3/1" with prefix 7
    // gives 3.
    return path.size() > prefix && *k < count;
}

// The last 2000 bytes of a file, or all of a shorter one; a file that cannot be opened gives an
// empty text. Keeps a talkative browser's log from flooding the failure message.
std::string tail_of(const std::string &path) {
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

}  // namespace

const char *browser_name(Browser browser) { return browser == Browser::firefox ? "Firefox" : "Chromium"; }

// The environment variable wins and is returned without a look at the file, so a wrong path shows
// up only when the browser is started. Otherwise the names are tried in order, each through the
// whole PATH: a firefox-esr in the last folder is preferred to a firefox in the first. Empty when
// none is found.
std::string find_browser(Browser browser) {
    const char *variable = browser == Browser::firefox ? "VANTOREL_FIREFOX" : "VANTOREL_BROWSER";
    if (const char *named = std::getenv(variable); named != nullptr && named[0] != '\0') return named;
    const std::vector<std::string> names =
        browser == Browser::firefox ? std::vector<std::string>{"firefox-esr", "firefox"} : std::vector<std::string>{"chromium"};
    const char *path = std::getenv("PATH");
    for (const std::string &name : names) {
        std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
        std::string folder;
        while (std::getline(folders, folder, ':')) {
            // An empty entry in PATH stands for the current folder, as in a shell.
            const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
    }
    return "";
}

// Brings the lines of an animation into the form of the whole frames' lines, so the two can be
// compared. The first line (count and repetitions) is dropped, and from the others the duration
// between the first and the last space: "2x2 70000 00ff00ff00ff00ff" becomes "2x2
// 00ff00ff00ff00ff". An empty list stays empty.
std::vector<std::string> still_lines(const std::vector<std::string> &shown) {
    std::vector<std::string> lines;
    for (size_t k = 1; k < shown.size(); ++k) {
        const size_t first = shown[k].find(' '), last = shown[k].rfind(' ');
        lines.push_back(shown[k].substr(0, first) + shown[k].substr(last));
    }
    return lines;
}

namespace {

// Runs program, a browser of that kind, on the page server serves until the page is done. False with
// *failure set when it would not start, or ended or ran out of time first.
bool run_page(const std::string &program, Browser browser, Server &server, std::string *failure) {
    // The server has to listen before the browser starts, because the page's address on the
    // command line contains the port.
    const int port = server.start();
    if (port == 0) {
        *failure = "no port on 127.0.0.1 for the page";
        return false;
    }
    // A writable array, since mkdtemp() puts the chosen name in place of the X's. A new folder per
    // run keeps profiles and logs of parallel runs apart.
    char folder_template[] = "/tmp/vantorel-browser-XXXXXX";
    if (::mkdtemp(folder_template) == nullptr) {
        *failure = "no folder for the browser's profile";
        return false;
    }
    const std::string folder = folder_template;
    const std::string log = folder + "/browser.log";
    const std::string page = "http://127.0.0.1:" + std::to_string(port) + "/";
    std::vector<std::string> arguments;
    if (browser == Browser::firefox) {
        // A profile of its own, told not to reach for the network or to greet a first start.
        const std::string profile = folder + "/profile";
        std::filesystem::create_directory(profile);
        // The temporary stream is closed at the end of the statement, so the preferences are on
        // disk before Firefox starts and reads them.
        std::ofstream(profile + "/user.js") << kFirefoxPreferences;
        arguments = {program, "--headless", "--no-remote", "--profile", profile, page};
    } else {
        // Headless, without the sandbox (it needs privileges that test machines and root lack), and
        // without any of the network services that would otherwise keep it waiting.
        arguments = {program,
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
                     page};
    }
    // The pointers lead into the strings of arguments, which therefore must not change or go away
    // before posix_spawn returns. The list has to end with a null pointer.
    std::vector<char *> argv;
    for (std::string &argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they are added: standard output is opened on the
    // log first, then standard error is made a copy of it. The other way round, errors would go to
    // the test's own output.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The group number set next takes effect only with this flag.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);  // its own group, so that its helpers end with it
    pid_t pid = 0;
    // The program is taken as a path, with no search through PATH. An error comes back as the
    // return value and not in errno, hence strerror(spawned).
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    bool finished = false;
    if (spawned != 0) {
        *failure = program + " could not be started: " + std::strerror(spawned);
    } else {
        bool exited = false;
        // Asks without blocking whether the browser has ended. A true result has also reaped the
        // process, so exited is kept to avoid waiting for it a second time. wait_done() does not
        // call this again after it has returned true.
        finished = server.wait_done([pid, &exited] {
            int status = 0;
            exited = ::waitpid(pid, &status, WNOHANG) == pid;
            return exited;
        });
        // The log is read here, before its folder is removed below. The group is killed even when
        // the browser itself has ended, as its helper processes may still be running.
        if (!finished)
            *failure = std::string(exited ? "the browser ended" : "the browser did not finish in time") +
                       " before every file was shown; its last output:\n" + tail_of(log);
        ::kill(-pid, SIGKILL);
        // Collects the killed browser so that it does not remain as a zombie.
        if (!exited) ::waitpid(pid, nullptr, 0);
    }
    // With an error code remove_all() does not throw; a folder that cannot be fully removed leaves
    // the result as it is.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return finished;
}

// What the showing page posted for one file: "decoder REPETITIONS" or "img " and a line per frame,
// "WIDTH HEIGHT DURATION", or "error MESSAGE"; an empty line; the frames' pixels one after the other.
void read_shown(const std::string &body, Shown *shown) {
    // The first empty line ends the head. Pixel bytes may contain the same two characters, but
    // only after it. Without one the whole body is read as head and ends as an error below.
    const size_t end = body.find("\n\n");
    std::istringstream lines(body.substr(0, end));
    std::string line;
    std::getline(lines, line);
    if (line.rfind("error ", 0) == 0 || end == std::string::npos) {
        shown->error = line.size() > 6 ? line.substr(6) : "nothing shown";
        return;
    }
    shown->through_img = line.rfind("img", 0) == 0;
    if (line.rfind("decoder ", 0) == 0) shown->repetitions = line.substr(8);
    // Walks through the pixels in step with the head's lines: for frames of 2 x 1 and 1 x 1 the
    // first takes 8 bytes from end + 2 and the second the 4 bytes after them.
    size_t at = end + 2;
    while (std::getline(lines, line)) {
        ShownFrame frame;
        std::istringstream fields(line);
        fields >> frame.width >> frame.height >> frame.duration;
        // Multiplied as size_t, because a 30000 x 20000 frame takes 2,400,000,000 bytes, more than
        // a signed 32-bit number holds.
        const size_t bytes = size_t(frame.width) * size_t(frame.height) * 4;
        // A body cut short sets the error but keeps the frames read before, so callers have to
        // look at error and not only at frames.
        if (at + bytes > body.size()) {
            shown->error = "pixels missing";
            return;
        }
        frame.rgba.assign(body.begin() + long(at), body.begin() + long(at + bytes));
        at += bytes;
        shown->frames.push_back(std::move(frame));
    }
}

}  // namespace

// Packs the bytes with red lowest and alpha highest, so opaque red (255, 0, 0, 255) becomes
// 0xff0000ff. A pixel with alpha 0 becomes 0 whatever its colour, so transparent pixels compare
// equal and hold() can test for them with 0.
std::vector<Picture> pictures_of(const Shown &shown) {
    std::vector<Picture> pictures;
    for (const ShownFrame &frame : shown.frames) {
        Picture picture{frame.width, frame.height, std::vector<uint32_t>(frame.rgba.size() / 4)};
        for (size_t k = 0; k < picture.pixels.size(); ++k) {
            const uint8_t *p = &frame.rgba[4 * k];
            picture.pixels[k] =
                p[3] == 0 ? 0 : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        }
        pictures.push_back(std::move(picture));
    }
    return pictures;
}

// The same for PNG files in memory, through the tests' own reader and without a browser. A file
// the reader rejects adds no picture, so the result may be shorter than the input.
std::vector<Picture> pictures_of(const std::vector<std::vector<uint8_t>> &pngs) {
    std::vector<Picture> pictures;
    for (const std::vector<uint8_t> &bytes : pngs) {
        const png_reader::PngImage png = png_reader::read_png(bytes);
        if (png.ok) pictures.push_back({int32_t(png.width), int32_t(png.height), png.colours()});
    }
    return pictures;
}

// Holds our frames against what both browsers agree on. A pixel counts only where Chromium and
// Firefox show the same visible colour and skip, if given, does not exclude it; it is left out
// when ours differs there. If they agree on 100 pixels of a frame and ours has 97 of them,
// shown_alike grows by 100 and left_out by 3.
Held hold(const std::vector<Picture> &ours, const std::vector<Picture> &chromium, const std::vector<Picture> &firefox,
          const std::function<bool(size_t frame, int32_t x, int32_t y)> &skip) {
    Held held;
    held.both_frames = int64_t(std::min(chromium.size(), firefox.size()));
    held.our_frames = int64_t(ours.size());
    for (size_t k = 0; k < size_t(held.both_frames); ++k) {
        const Picture &c = chromium[k], &f = firefox[k];
        // Where the browsers disagree on the size there is nothing to hold ours against. The frame
        // still counts in both_frames.
        if (c.width != f.width || c.height != f.height) continue;
        // A frame we lack is not passed over: its agreed pixels all count as left out, with ours
        // given as 0 in the message.
        const bool have = k < ours.size();
        if (have && (ours[k].width != c.width || ours[k].height != c.height)) {
            ++held.other_sizes;
            continue;
        }
        for (size_t p = 0; p < c.pixels.size(); ++p) {
            const int32_t x = int32_t(p % size_t(c.width)), y = int32_t(p / size_t(c.width));
            if (c.pixels[p] != f.pixels[p] || c.pixels[p] == 0) continue;  // shown otherwise, or not at all
            if (skip && skip(k, x, y)) continue;
            ++held.shown_alike;
            if (have && ours[k].pixels[p] == c.pixels[p]) continue;
            // Only the first pixel left out is described; later ones are just counted. The frame
            // number in the text starts at 1, and the colours print with alpha first and red last.
            if (held.left_out++ == 0) {
                char text[160];
                std::snprintf(text, sizeof text, " (first: frame %zu at %d,%d: %08x, ours %08x)", k + 1, x, y,
                              c.pixels[p], have ? ours[k].pixels[p] : 0u);
                held.first = text;
            }
        }
    }
    return held;
}

// Returns true when the page got through the pairs, whatever problems it found; those are in the
// verdicts. On false the verdicts that arrived before the end are still handed over.
bool compare(const std::string &program, const std::vector<Pair> &pairs, std::vector<Verdict> *verdicts,
             std::string *failure, Browser browser) {
    // Declared before the server, as is got: the handler refers to both from the connection
    // threads, and the server, destroyed first, joins these threads while the two still exist.
    std::vector<Verdict> received(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k) received[k].name = pairs[k].name;
    // The numbers of the pairs with a verdict. As a set it counts a repeated post once and gives
    // the verdicts in the order of the pairs.
    std::set<size_t> got;
    // The page asks for "/pair/K" first: "1 3" means an animated PNG and three whole frames, "0 3"
    // only the frames. Paths not known here give false, which the server answers with 404;
    // browsers ask for things such as an icon unprompted.
    Server server(page_of(kComparePage), pairs.size(),
                  [&](const std::string &method, const std::string &path, const std::string &body,
                      std::string *content, std::string *type) {
                      size_t k = 0;
                      if (method == "GET" && path.rfind("/gif/", 0) == 0 && number_at(path, 5, pairs.size(), &k)) {
                          content->assign(pairs[k].gif.begin(), pairs[k].gif.end());
                      } else if (method == "GET" && path.rfind("/pair/", 0) == 0 &&
                                 number_at(path, 6, pairs.size(), &k)) {
                          *content = std::string(pairs[k].png.empty() ? "0 " : "1 ") +
                                     std::to_string(pairs[k].frames.size());
                          *type = "text/plain";
                      } else if (method == "GET" && path.rfind("/png/", 0) == 0 &&
                                 number_at(path, 5, pairs.size(), &k)) {
                          content->assign(pairs[k].png.begin(), pairs[k].png.end());
                      } else if (method == "GET" && path.rfind("/frame/", 0) == 0 &&
                                 number_at(path, 7, pairs.size(), &k)) {
                          // For "/frame/3/1" number_at() has read the 3; the search from position
                          // 7 finds the slash after it, and the text behind that is the frame's
                          // number.
                          return frame_at(pairs[k], path.substr(path.find('/', 7) + 1), content);
                      } else if (method == "POST" && path.rfind("/verdict/", 0) == 0 &&
                                 number_at(path, 9, pairs.size(), &k)) {
                          read_verdict(body, &received[k]);
                          got.insert(k);
                      } else {
                          return false;
                      }
                      return true;
                  });
    const bool finished = run_page(program, browser, server, failure);
    verdicts->clear();
    for (size_t k : got) verdicts->push_back(received[k]);
    return finished;
}

// Unlike compare(), gives one entry per file in the order of files, also when the run fails; a
// file the page never reached keeps the error "not shown".
bool show(const std::string &program, const std::vector<ShowFile> &files, std::vector<Shown> *shown,
          std::string *failure, Browser browser) {
    std::vector<Shown> received(files.size());
    for (size_t k = 0; k < files.size(); ++k) {
        received[k].name = files[k].name;
        received[k].error = "not shown";
    }
    Server server(page_of(kShowPage), files.size(),
                  [&](const std::string &method, const std::string &path, const std::string &body,
                      std::string *content, std::string *type) {
                      size_t k = 0;
                      if (method == "GET" && path.rfind("/type/", 0) == 0 && number_at(path, 6, files.size(), &k)) {
                          *content = files[k].type;
                          *type = "text/plain";
                      } else if (method == "GET" && path.rfind("/file/", 0) == 0 &&
                                 number_at(path, 6, files.size(), &k)) {
                          content->assign(files[k].bytes.begin(), files[k].bytes.end());
                          *type = files[k].type;
                      } else if (method == "POST" && path.rfind("/shown/", 0) == 0 &&
                                 number_at(path, 7, files.size(), &k)) {
                          // read_shown() sets error only when something went wrong, so the initial
                          // "not shown" has to go first.
                          received[k].error.clear();
                          read_shown(body, &received[k]);
                      } else {
                          return false;
                      }
                      return true;
                  });
    const bool finished = run_page(program, browser, server, failure);
    *shown = std::move(received);
    return finished;
}

}  // namespace browser_oracle
