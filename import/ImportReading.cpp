#include "import/ImportReading.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace corv {

namespace {

// The parts read and not yet planned. The reader's thread puts them in, the
// planning takes them out; a stop asked by the planning ends the reading early.
struct Handover {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<CsvTable> parts;
    bool done = false;
    bool stop = false;
    char separator = ',';

    // False once the planning asked the reading to stop.
    bool put(CsvTable &&part, char usedSeparator)
    {
        bool going = true;
        {
            const std::lock_guard<std::mutex> lock(mutex);
            separator = usedSeparator;
            parts.push_back(std::move(part));
            going = !stop;
        }
        ready.notify_one();
        return going;
    }
    void finish()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        ready.notify_one();
    }
    // The next part, or false once the reading is over and every part taken.
    bool take(CsvTable &part, char &usedSeparator)
    {
        std::unique_lock<std::mutex> lock(mutex);
        ready.wait(lock, [&] { return !parts.empty() || done; });
        if (parts.empty())
            return false;
        part = std::move(parts.front());
        parts.pop_front();
        usedSeparator = separator;
        return true;
    }
    void askToStop()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stop = true;
    }
};

} // namespace

ImportReading readAndPlan(CsvReader &reader, std::string_view bytes, const GuestList &list,
                          const ColumnChoice &columnsFor, size_t keepRows, const ImportProgress &progress,
                          size_t partRows)
{
    ImportReading out;
    Handover handover;
    bool read = false;
    std::exception_ptr failure; // what the reading threw, thrown again here
    const auto readAll = [&] {
        try {
            read = reader.read(
                bytes, [&](CsvTable &&part) { return handover.put(std::move(part), reader.usedSeparator()); },
                partRows);
        } catch (...) {
            failure = std::current_exception();
        }
        handover.finish();
    };
    std::thread worker;
    try {
        worker = std::thread(readAll);
    } catch (const std::system_error &) {
        readAll(); // no thread to be had: read first, then plan
    }
    // However the planning ends, the reading is stopped and waited for.
    struct Joiner {
        std::thread &worker;
        Handover &handover;
        ~Joiner()
        {
            if (worker.joinable()) {
                handover.askToStop();
                worker.join();
            }
        }
    } joiner{worker, handover};

    // About how many rows, for the progress: the file's line ends.
    const int expected = int(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    std::unique_ptr<ImportPlanner> planner;
    bool chosen = false;
    bool cancelled = false;
    int done = 0;
    CsvTable part;
    char separator = ',';
    while (handover.take(part, separator)) {
        if (cancelled)
            continue; // let the reading run out
        for (size_t r = 0; r < part.rowCount() && !cancelled; ++r) {
            const CsvRow row = part.row(r);
            if (out.firstRows.rowCount() < keepRows)
                out.firstRows.addRow(row);
            if (!chosen) {
                chosen = true;
                out.firstRows.columns = part.columns;
                out.columns = columnsFor(out.firstRows);
                if (out.columns.hasName())
                    planner = std::make_unique<ImportPlanner>(list, out.columns, separator, size_t(expected));
            }
            if (!planner)
                continue;
            const int planned = done - (out.columns.headerRow ? 1 : 0);
            if (progress && planned >= 0 && planned % 1024 == 0 &&
                !progress(planned, expected - (out.columns.headerRow ? 1 : 0))) {
                cancelled = true;
                handover.askToStop();
                break;
            }
            ++done;
            planner->add(row);
        }
    }
    if (worker.joinable())
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
    if (!read) {
        out = ImportReading{};
        return out;
    }
    out.read = true;
    out.firstRows.columns = std::max(out.firstRows.columns, 0);
    if (planner)
        out.plan = planner->take();
    out.plan.cancelled = cancelled || reader.stopped();
    return out;
}

} // namespace corv
