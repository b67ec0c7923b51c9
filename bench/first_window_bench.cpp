// From the start of bin/quillbrook to its first window on the screen, beside
// bin/qb_bare_window (one label) started the same way under the same display,
// the two alternately (goal: within 2×). Also the time to the sign-in page
// and the program's private memory there (goal: at most 34 MB).
//
// The program runs against the demo as scripts/run starts it where there is
// no desktop session: a throwaway data folder, a private session bus with a
// keyring unlocked for the run, and the demo service on its usual port (one
// already answering there is used as it is). A window counts as on the screen
// once the X server reports it viewable (mapped, its frame too) and it
// carries the process's _NET_WM_PID; the watch is event-driven, not polled.
// The sign-in page is the moment the root view reports its "signed-out"
// screen (the qb.screens log category); memory is read from
// /proc/<pid>/smaps_rollup (its private dirty pages) once the page's
// cross-fade is over.
//
// Needs an X display (xvfb-run with openbox does); without one it skips.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kDemoPort = 8787;
constexpr auto kStartLimit = std::chrono::seconds(60);
// The root view's cross-fade is 300 ms; memory is read a second after the
// page came, once the fade's pictures of the two screens are gone even on a
// loaded machine.
constexpr auto kSettle = std::chrono::milliseconds(1000);

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

fs::path binDir() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// ---- processes ----------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    int out = -1; // its standard output and error, when asked for
};

// The environment given to every program started: ours, with `set` in place
// of what it names.
std::vector<std::string> environment(const std::vector<std::pair<std::string, std::string>>& set) {
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        const bool replaced = std::any_of(set.begin(), set.end(), [&](const auto& kv) { return kv.first == name; });
        if (!replaced) out.push_back(entry);
    }
    for (const auto& [name, value] : set) out.push_back(name + "=" + value);
    return out;
}

// Starts argv with env; `capture` pipes its output (both streams) back,
// `input`, when given, is written to its standard input, which is then closed.
Child spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool capture,
            const std::optional<std::string>& input = std::nullopt) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int outPipe[2] = {-1, -1};
    int inPipe[2] = {-1, -1};
    if (capture) {
        if (pipe2(outPipe, O_CLOEXEC) != 0) return {};
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    if (input) {
        if (pipe2(inPipe, O_CLOEXEC) != 0) return {};
        posix_spawn_file_actions_adddup2(&actions, inPipe[0], 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    Child child;
    const int rc = posix_spawnp(&child.pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (capture) {
        close(outPipe[1]);
        child.out = outPipe[0];
    }
    if (input) {
        close(inPipe[0]);
        if (rc == 0) {
            const ssize_t written = write(inPipe[1], input->data(), input->size());
            (void)written;
        }
        close(inPipe[1]);
    }
    if (rc != 0) {
        if (child.out >= 0) close(child.out);
        return {};
    }
    return child;
}

void stop(Child& child) {
    if (child.pid > 0) {
        kill(child.pid, SIGTERM);
        int status = 0;
        waitpid(child.pid, &status, 0);
    }
    if (child.out >= 0) close(child.out);
    child = {};
}

// Everything the child writes until it exits (for short helpers).
std::string readAll(Child& child) {
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(child.out, buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.out);
    child = {};
    return text;
}

std::string firstLine(int fd, std::chrono::seconds limit) {
    std::string line;
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return line;
}

bool portAnswers(int port) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(s);
    return ok;
}

bool waitUntil(const std::function<bool()>& ready, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return ready();
}

// Private memory of a process in MB: the pages only it has written (its
// heap, stacks and the data it changed); the code and data it maps from
// files unchanged are not counted.
double privateMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    double kb = 0;
    while (in >> key) {
        double value = 0;
        if (key == "Private_Dirty:") {
            in >> value;
            kb += value;
        }
        in.ignore(1 << 20, '\n');
    }
    return kb / 1024;
}

// CPU time (user + system) a process has used so far, in ms.
double cpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// ---- the X server -------------------------------------------------------------

// Watches the display for the first viewable top-level window of one process.
class WindowWatch {
public:
    bool open(std::string& why) {
        conn_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conn_)) {
            why = "the X display could not be opened";
            return false;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(conn_, root_, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, sizeof name - 1, name), nullptr);
        if (!atom) {
            why = "the X server did not answer";
            return false;
        }
        pidAtom_ = atom->atom;
        free(atom);
        xcb_flush(conn_);
        return true;
    }
    ~WindowWatch() {
        if (conn_) xcb_disconnect(conn_);
    }

    // Drops what earlier runs left queued.
    void reset() {
        while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) free(e);
        candidates_.clear();
        pending_.clear();
    }

    // Waits until a window of `pid` is viewable; `line` is given every line
    // of `out` meanwhile. False when the limit passes first.
    bool waitViewable(pid_t pid, int out, const std::function<void(const std::string&)>& line) {
        const auto end = Clock::now() + kStartLimit;
        while (Clock::now() < end) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
                const bool found = handle(e, pid);
                free(e);
                if (found) return true;
            }
            pollfd fds[2] = {{xcb_get_file_descriptor(conn_), POLLIN, 0}, {out, POLLIN, 0}};
            poll(fds, out >= 0 ? 2 : 1, 20);
            // The process ended (its output closed) before any window showed.
            if (out >= 0 && (fds[1].revents & (POLLIN | POLLHUP)) && !drain(out, line)) return false;
        }
        return false;
    }

    // Reads what `out` (non-blocking) holds now, line by line; false once it
    // is closed.
    bool drain(int out, const std::function<void(const std::string&)>& line) {
        char buf[4096];
        const ssize_t n = read(out, buf, sizeof buf);
        if (n < 0) return errno == EAGAIN || errno == EINTR;
        if (n == 0) return false;
        pending_.append(buf, std::size_t(n));
        for (std::size_t at; (at = pending_.find('\n')) != std::string::npos;) {
            if (line) line(pending_.substr(0, at));
            pending_.erase(0, at + 1);
        }
        return true;
    }

private:
    std::optional<uint32_t> pidOf(xcb_window_t w) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, w, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        std::optional<uint32_t> pid;
        if (r && xcb_get_property_value_length(r) == 4) pid = *static_cast<uint32_t*>(xcb_get_property_value(r));
        free(r);
        return pid;
    }

    bool viewable(xcb_window_t w) {
        xcb_get_window_attributes_reply_t* r =
            xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, w), nullptr);
        const bool yes = r && r->map_state == XCB_MAP_STATE_VIEWABLE;
        free(r);
        return yes;
    }

    bool anyViewable(pid_t pid) {
        for (xcb_window_t w : candidates_) {
            if (pidOf(w) == uint32_t(pid) && viewable(w)) return true;
        }
        return false;
    }

    bool handle(xcb_generic_event_t* e, pid_t pid) {
        switch (e->response_type & ~0x80) {
        case XCB_CREATE_NOTIFY: {
            const auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
            // Its own map is reported to us even once the window manager has
            // moved it into a frame.
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(conn_, c->window, XCB_CW_EVENT_MASK, &mask);
            candidates_.push_back(c->window);
            return anyViewable(pid);
        }
        case XCB_MAP_NOTIFY: return anyViewable(pid);
        default: return false;
        }
    }

    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
    std::vector<xcb_window_t> candidates_;
    std::string pending_;
};

// ---- the throwaway session ----------------------------------------------------

class Session {
public:
    bool ready = false;
    std::string why;

    Session() {
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
            why = "There is no X display (DISPLAY is not set), so no window can be timed: run it under "
                  "xvfb-run with a window manager, or on a desktop.";
            return;
        }
        if (!watch.open(why)) {
            why = "The X display " + std::string(std::getenv("DISPLAY")) + " could not be used: " + why + ".";
            return;
        }
        program = binDir() / "quillbrook";
        bare = binDir() / "qb_bare_window";
        if (!fs::exists(program) || !fs::exists(bare)) {
            why = "bin/quillbrook and bin/qb_bare_window must be built beside this benchmark.";
            return;
        }
        char tmpl[] = "/tmp/qb-first-window-XXXXXX";
        if (!mkdtemp(tmpl)) {
            why = "No throwaway folder could be made.";
            return;
        }
        folder = tmpl;
        fs::create_directories(folder / "data");
        fs::create_directories(folder / "run");
        fs::create_directories(folder / "demo");
        chmod((folder / "run").c_str(), 0700);
        ready = startKeyring() && startDemo();
    }

    ~Session() {
        if (keyringPid > 0) kill(keyringPid, SIGTERM);
        stop(demo);
        stop(bus);
        if (!folder.empty()) {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    }

    std::vector<std::string> programEnv() const {
        std::vector<std::pair<std::string, std::string>> set = {
            {"DBUS_SESSION_BUS_ADDRESS", busAddress},
            {"XDG_DATA_HOME", (folder / "data").string()},
            {"XDG_RUNTIME_DIR", (folder / "run").string()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"QT_LOGGING_RULES", "qb.screens.info=true"},
        };
        // Chromium's sandbox refuses to start as root (as scripts/run).
        if (getuid() == 0) set.emplace_back("QTWEBENGINE_DISABLE_SANDBOX", "1");
        return environment(set);
    }

    WindowWatch watch;
    fs::path program;
    fs::path bare;
    fs::path folder;

private:
    bool startKeyring() {
        const std::vector<std::string> env = environment({
            {"XDG_DATA_HOME", (folder / "data").string()},
            {"XDG_RUNTIME_DIR", (folder / "run").string()},
        });
        bus = spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"}, env, true);
        if (bus.pid <= 0) {
            why = "dbus-daemon could not be started (package dbus).";
            return false;
        }
        busAddress = firstLine(bus.out, std::chrono::seconds(20));
        if (busAddress.empty()) {
            why = "dbus-daemon gave no address.";
            return false;
        }
        const std::vector<std::string> busEnv = environment({
            {"DBUS_SESSION_BUS_ADDRESS", busAddress},
            {"XDG_DATA_HOME", (folder / "data").string()},
            {"XDG_RUNTIME_DIR", (folder / "run").string()},
        });
        Child keyring = spawn({"gnome-keyring-daemon", "--unlock", "--components=secrets", "--daemonize"}, busEnv,
                              true, std::string("first-window-bench"));
        if (keyring.pid <= 0) {
            why = "gnome-keyring-daemon could not be started (package gnome-keyring).";
            return false;
        }
        std::istringstream lines(readAll(keyring));
        for (std::string l; std::getline(lines, l);) {
            if (l.rfind("GNOME_KEYRING_PID=", 0) == 0) keyringPid = pid_t(std::atoi(l.c_str() + 18));
        }
        const bool answered = waitUntil(
            [&] {
                Child ask = spawn({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.secrets",
                                   "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.ReadAlias",
                                   "string:default"},
                                  busEnv, true);
                return ask.pid > 0 && readAll(ask).find("/collection/") != std::string::npos;
            },
            std::chrono::seconds(20));
        if (!answered) why = "The throwaway keyring did not answer on its session bus.";
        return answered;
    }

    bool startDemo() {
        if (portAnswers(kDemoPort)) return true; // a demo service already runs here
        demo = spawn({(binDir() / "qb_demo_service").string(), "--port", std::to_string(kDemoPort), "--data",
                      (folder / "demo").string()},
                     environment({}), false);
        if (demo.pid <= 0 || !waitUntil([] { return portAnswers(kDemoPort); }, std::chrono::seconds(30))) {
            why = "The demo service (bin/qb_demo_service) did not answer on port " + std::to_string(kDemoPort) + ".";
            return false;
        }
        return true;
    }

    Child bus;
    Child demo;
    std::string busAddress;
    pid_t keyringPid = -1;
};

struct Start {
    bool ok = false;
    double firstWindowMs = 0;
    double cpuMs = 0;       // the process's CPU time by then
    double signInMs = 0;    // the program only
    double privateMb = 0;   // the program only, at the sign-in page
};

// Starts one program and times its first window; for the program, also its
// sign-in page and the memory there. Stops it before returning.
Start timeStart(Session& s, const fs::path& path, bool toSignIn) {
    Start r;
    s.watch.reset();
    bool signedOut = false;
    Clock::time_point signInAt;
    const auto onLine = [&](const std::string& l) {
        if (!signedOut && l.find("screen signed-out") != std::string::npos) {
            signedOut = true;
            signInAt = Clock::now();
        }
    };
    const auto t0 = Clock::now();
    // Only the program's output is read (for its screens).
    Child child = spawn({path.string()}, s.programEnv(), toSignIn);
    if (child.pid <= 0) return r;
    if (child.out >= 0) fcntl(child.out, F_SETFL, O_NONBLOCK);
    if (!s.watch.waitViewable(child.pid, child.out, onLine)) {
        stop(child);
        return r;
    }
    r.firstWindowMs = msSince(t0);
    r.cpuMs = cpuMs(child.pid);
    if (toSignIn) {
        const auto end = Clock::now() + kStartLimit;
        bool open = true;
        while (open && !signedOut && Clock::now() < end) {
            pollfd p{child.out, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) open = s.watch.drain(child.out, onLine);
        }
        if (!signedOut) {
            stop(child);
            return r;
        }
        r.signInMs = std::chrono::duration<double, std::milli>(signInAt - t0).count();
        const auto settled = Clock::now() + kSettle;
        for (bool open = true; open && Clock::now() < settled;) {
            pollfd p{child.out, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) open = s.watch.drain(child.out, {});
        }
        r.privateMb = privateMb(child.pid);
    }
    stop(child);
    r.ok = true;
    return r;
}

Session& session() {
    static Session s;
    return s;
}

void BM_FirstWindow(benchmark::State& state) {
    Session& s = session();
    if (!s.ready) {
        state.SkipWithError(s.why.c_str());
        return;
    }
    // Once each beforehand: the program's first start makes its databases
    // and device key, and both bring their files into the page cache.
    if (!timeStart(s, s.bare, false).ok || !timeStart(s, s.program, true).ok) {
        state.SkipWithError("A first start did not reach its window (or the program its sign-in page) within 60 s.");
        return;
    }
    std::vector<double> bare, bareCpu, program, programCpu, signIn, memory;
    for (auto _ : state) {
        const Start b = timeStart(s, s.bare, false);
        const Start p = timeStart(s, s.program, true);
        if (!b.ok || !p.ok) {
            state.SkipWithError("A start did not reach its window (or the program its sign-in page) within 60 s.");
            return;
        }
        bare.push_back(b.firstWindowMs);
        bareCpu.push_back(b.cpuMs);
        program.push_back(p.firstWindowMs);
        programCpu.push_back(p.cpuMs);
        signIn.push_back(p.signInMs);
        memory.push_back(p.privateMb);
        state.SetIterationTime(p.firstWindowMs / 1000);
    }
    // Medians: on a loaded machine a start now and then waits long for a core.
    state.counters["bare_ms"] = median(bare);
    state.counters["program_ms"] = median(program);
    state.counters["ratio"] = median(program) / median(bare);
    state.counters["bare_cpu_ms"] = median(bareCpu);
    state.counters["program_cpu_ms"] = median(programCpu);
    state.counters["sign_in_ms"] = median(signIn);
    state.counters["private_MB"] = median(memory);
}
BENCHMARK(BM_FirstWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

BENCHMARK_MAIN();
