// Start-up to the first painted main window, and the peak memory of a process
// holding a full list, each beside a bare QMainWindow program built the same way
// (startup_child, run as a fresh process for every figure).
#include "bench/BenchList.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

std::string here()
{
    char buf[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string path(buf, n > 0 ? size_t(n) : 0);
    return path.substr(0, path.rfind('/'));
}

// A private runtime folder and home, so the program's lock, socket and settings
// touch nothing of the desk's; and the full list the memory figure holds.
struct Scratch {
    Scratch()
    {
        char tmpl[] = "/tmp/corv-bench-XXXXXX";
        dir = mkdtemp(tmpl);
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
        if (!getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        list = dir + "/full.LST";
        std::ofstream(list, std::ios::binary) << corv::bench::benchFile(corv::kMaxGuests);
    }
    std::string dir, list;
};

Scratch &scratch()
{
    static Scratch s;
    return s;
}

// Runs the child to its end; its first line of output, if any.
std::string run(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    const std::string child = here() + "/startup_child";
    argv.push_back(const_cast<char *>(child.c_str()));
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, child.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while (!failed && (n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    if (!failed)
        waitpid(pid, &status, 0);
    if (failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "failed";
    return text;
}

void startup(benchmark::State &state, const char *mode)
{
    scratch();
    for (auto _ : state) {
        if (run({mode}) == "failed") {
            state.SkipWithError("the child did not start");
            break;
        }
    }
}

void peak(benchmark::State &state, const char *mode)
{
    const std::string list = scratch().list;
    long kb = 0;
    for (auto _ : state) {
        const std::string out = run({mode, "--hold", list});
        if (out == "failed" || out.empty()) {
            state.SkipWithError("the child did not report its memory");
            break;
        }
        kb = std::max(kb, std::atol(out.c_str()));
    }
    state.counters["peak_kB"] = double(kb);
}

} // namespace

static void BM_Startup(benchmark::State &state)
{
    startup(state, "program");
}
BENCHMARK(BM_Startup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

static void BM_Startup_Baseline(benchmark::State &state)
{
    startup(state, "bare");
}
BENCHMARK(BM_Startup_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

static void BM_PeakMemory(benchmark::State &state)
{
    peak(state, "program");
}
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

static void BM_PeakMemory_Baseline(benchmark::State &state)
{
    peak(state, "bare");
}
BENCHMARK(BM_PeakMemory_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
