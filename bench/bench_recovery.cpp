// What a recovery write costs the window's thread (taking the list's bytes and
// handing them to the writer's thread), beside a plain copy of the same bytes in
// memory; the first write after Open; and the writer's own work, for the record.
#include "bench/BenchList.h"
#include "listfile/ListFileReader.h"
#include "listfile/ListFileSaver.h"
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "recovery/RecoveryCopy.h"
#include "recovery/RecoveryFolder.h"
#include "recovery/RecoveryKeeper.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace corv;

namespace {

void sizes(benchmark::internal::Benchmark *b)
{
    for (int n : bench::kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

// A state folder in memory where there is one, so the writer's thread does not
// fill the disk while the window's side is measured.
QString scratchRoot()
{
    return QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

ListState opened(const std::string &bytes)
{
    ListFileReader reader;
    reader.read(std::string_view(bytes));
    return reader.takeState();
}

// The program's parts a recovery write runs through: the list with its history
// and the keeper, writing into a scratch folder.
struct Desk {
    explicit Desk(const std::string &bytes)
        : dir(scratchRoot() + QStringLiteral("/corv-bench-XXXXXX")), folder(dir.path() + QStringLiteral("/state"))
    {
        list.replaceAll(opened(bytes));
        keeper = std::make_unique<RecoveryKeeper>(list, folder, RecoveryKeeper::Hooks{});
    }
    ~Desk()
    {
        list.setDataChanged(false);
        keeper.reset();
    }
    void change(int i) { list.setListHeading(i % 2 ? "Summer Party" : "Winter Party"); }

    QTemporaryDir dir;
    RecoveryFolder folder;
    GuestList list;
    EditHistory history{list};
    std::unique_ptr<RecoveryKeeper> keeper;
};

} // namespace

// The window's side of one recovery write while changes go on.
static void BM_RecoveryWrite(benchmark::State &state)
{
    const std::string bytes = bench::benchFile(int(state.range(0)));
    Desk desk(bytes);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desk.change(++i);
        if (i % 16 == 0)
            QCoreApplication::processEvents(); // the writer's results
        state.ResumeTiming();
        desk.keeper->writeNow();
    }
    desk.keeper->writer().waitUntilIdle();
}
BENCHMARK(BM_RecoveryWrite)->Apply(sizes);

// Baseline: a plain copy of the list file's bytes in memory.
static void BM_RecoveryWrite_Baseline(benchmark::State &state)
{
    const std::string bytes = bench::benchFile(int(state.range(0)));
    for (auto _ : state) {
        std::string copy = bytes;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_RecoveryWrite_Baseline)->Apply(sizes);

// The first write after a list was opened: nothing of it taken before, its
// lines freshly read into memory.
static void BM_RecoveryWriteCold(benchmark::State &state)
{
    const std::string bytes = bench::benchFile(int(state.range(0)));
    Desk desk(bytes);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desk.list.replaceAll(opened(bytes));
        // The user's first change comes a moment after the Open: the writer's
        // thread has made the room the list's bytes go into.
        desk.keeper->writer().waitUntilIdle();
        QCoreApplication::processEvents();
        desk.change(++i);
        state.ResumeTiming();
        desk.keeper->writeNow();
    }
    desk.keeper->writer().waitUntilIdle();
}
BENCHMARK(BM_RecoveryWriteCold)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond);

static void BM_RecoveryWriteCold_Baseline(benchmark::State &state)
{
    BM_RecoveryWrite_Baseline(state);
}
BENCHMARK(BM_RecoveryWriteCold_Baseline)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond);

// The writer thread's work for one copy: the copy's form, then the checked save
// (temporary file, writes, fsync, rename) into the scratch folder. No goal: it
// never runs on the window's thread.
static void BM_RecoveryCopyToDisk(benchmark::State &state)
{
    const std::string bytes = bench::benchFile(int(state.range(0)));
    QTemporaryDir dir(scratchRoot() + QStringLiteral("/corv-bench-XXXXXX"));
    const QString target = dir.filePath(QStringLiteral("copy.recovery"));
    recovery::RecoveryCopy copy;
    copy.listBytes = bytes;
    for (auto _ : state) {
        ListFileSaver saver;
        benchmark::DoNotOptimize(saver.saveBytes(target, recovery::encode(copy), 0600));
    }
}
BENCHMARK(BM_RecoveryCopyToDisk)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond);

static void BM_RecoveryCopyToDisk_Baseline(benchmark::State &state)
{
    BM_RecoveryWrite_Baseline(state);
}
BENCHMARK(BM_RecoveryCopyToDisk_Baseline)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
