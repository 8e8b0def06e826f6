// The table plan window on the biggest seated list (99 tables of 50 guests,
// 32,767 guests, the rest unseated in the pool), offscreen: opening it with
// everything drawn, a guest moved between tables with the plan, the three lists
// and the totals updated, one frame of a guest dragged over the canvas, a zoom
// step, and the memory the open plan holds. Each figure has a plain baseline
// beside it: the same move without any window, or a frame of the canvas as it
// stands (or, for opening, drawing every table and name once on a bare image).
#include "bench/BenchList.h"
#include "model/EditHistory.h"
#include "model/EditState.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "plan/TablePlan.h"
#include "platform/Cp1252.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "ui/main/WFORM.h"
#include "ui/plan/GuestMoves.h"
#include "ui/plan/PlanDrag.h"
#include "ui/plan/PlanScene.h"
#include "ui/plan/PlanView.h"
#include "ui/plan/TableItem.h"
#include "ui/plan/WPLAN.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDragMoveEvent>
#include <QMimeData>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>

using namespace corv;

namespace {

using Clock = std::chrono::steady_clock;

class OkMessages : public MessageService {
public:
    MsgAnswer show(QWidget *, const QString &, const QString &, MsgButtons, MsgIcon) override { return MsgAnswer::Ok; }
};

Services &benchServices()
{
    static QtServices qt;
    static OkMessages ok;
    static Services services = [] {
        Services s = qt.services();
        s.messages = &ok;
        return s;
    }();
    return services;
}

void runUntilIdle()
{
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < 100 && QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents); ++i) {
    }
}

template <typename F> double timed(F &&f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The full list with a seat left at tables 1 and 2, so a guest can go back and forth.
ListState seatedList()
{
    ListState state = bench::benchList(kMaxGuests);
    GuestList list;
    list.replaceAll(std::move(state));
    for (int t : {1, 2})
        list.removeGuest(list.table(t)[1]);
    return list.state();
}

struct Main {
    Main() : window(list, edit, benchServices())
    {
        list.replaceAll(seatedList());
        window.show();
        runUntilIdle();
    }
    GuestList list;
    EditHistory history{list};
    TablePlan tablePlan{list};
    EditState edit;
    WFORM window;
};

std::unique_ptr<WPLAN> openPlan(Main &m)
{
    auto plan = std::make_unique<WPLAN>(m.window, m.tablePlan);
    plan->setAttribute(Qt::WA_DeleteOnClose, false);
    plan->resize(1400, 900);
    plan->show();
    plan->canvas()->fit();
    // Everything drawn once, as the first frame on screen.
    plan->canvas()->viewport()->repaint();
    runUntilIdle();
    return plan;
}

// The first guest of table t, by name.
std::string firstGuestAt(const GuestList &list, int t)
{
    return guestName(list.guests()[size_t(list.table(t)[1])]);
}

// The first guest of table 1 moved to table 2 and back, one move an iteration;
// `settle` runs the windows' pending work within each move's time.
void moveBackAndForth(benchmark::State &state, GuestList &list, bool settle)
{
    const std::string guest = firstGuestAt(list, 1);
    int to = 2;
    for (auto _ : state) {
        GuestMoveOutcome out;
        state.SetIterationTime(timed([&] {
            out = moveGuests(list, {guest}, to);
            if (settle)
                runUntilIdle();
        }));
        if (out.moved != 1) {
            state.SkipWithError("the guest did not move");
            break;
        }
        to = 3 - to;
    }
}

// Wishes for 4,950 guests seated at tables 3-99: 1,500 parties of three and 500
// apart pairs. False when the plan did not take them all.
bool holdWishes(Main &m)
{
    PlanWishes wishes;
    std::vector<std::string> names;
    for (int t = 3; t <= kTableRecords && names.size() < 4500; ++t)
        for (int i = 0; i < m.list.guestsAtTable(t) && names.size() < 4500; ++i)
            names.push_back(trimmed(guestName(m.list.guests()[size_t(m.list.table(t)[size_t(i + 1)])])));
    for (size_t i = 0; i + 2 < names.size(); i += 3)
        wishes.parties.push_back({names[i], names[i + 1], names[i + 2]});
    for (size_t i = 0; i < 500; ++i)
        wishes.apart.push_back({names[i * 3], names[(i * 3 + 1500) % names.size()]});
    return m.tablePlan.setWishes(wishes, "Keep Together") && m.tablePlan.wishes().parties.size() == 1500 &&
           m.tablePlan.wishes().apart.size() == 500;
}

} // namespace

static void BM_PlanOpen(benchmark::State &state)
{
    Main m;
    for (auto _ : state) {
        std::unique_ptr<WPLAN> plan;
        state.SetIterationTime(timed([&] { plan = openPlan(m); }));
        if (plan->scene()->tables().size() != size_t(kMaxTable)) {
            state.SkipWithError("the plan does not show every table");
            break;
        }
        plan.reset();
        runUntilIdle();
    }
}
BENCHMARK(BM_PlanOpen)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond)->UseManualTime();

// Every table's top and every seated name drawn once on an image of the canvas's size.
static void BM_PlanOpen_Baseline(benchmark::State &state)
{
    GuestList list;
    list.replaceAll(seatedList());
    QFont font;
    font.setPixelSize(3);
    for (auto _ : state) {
        state.SetIterationTime(timed([&] {
            QImage image(1150, 850, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            for (int t = 1; t <= kMaxTable; ++t) {
                const QPointF at(110.0 * ((t - 1) % 10), 85.0 * ((t - 1) / 10));
                painter.drawEllipse(at, 12, 12);
                for (int i = 0; i < list.guestsAtTable(t); ++i) {
                    const std::string name = trimmed(guestName(list.guests()[size_t(list.table(t)[size_t(i + 1)])]));
                    painter.drawText(at + QPointF(0, 14 + 3 * i), fromCp1252(name));
                }
            }
        }));
    }
}
BENCHMARK(BM_PlanOpen_Baseline)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond)->UseManualTime();

static void BM_PlanMove(benchmark::State &state)
{
    Main m;
    std::unique_ptr<WPLAN> plan = openPlan(m);
    // As in the main window's own figures its painting is off; the plan's canvas and pool paint.
    m.window.setUpdatesEnabled(false);
    moveBackAndForth(state, m.list, true);
}
BENCHMARK(BM_PlanMove)->Arg(kMaxGuests)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The same move while the plan holds wishes for 4,950 guests (holdWishes), so the
// window's wish marks are kept up to date on every change.
static void BM_PlanMoveWithWishes(benchmark::State &state)
{
    Main m;
    if (!holdWishes(m)) {
        state.SkipWithError("the wishes were not taken");
        return;
    }
    std::unique_ptr<WPLAN> plan = openPlan(m);
    m.window.setUpdatesEnabled(false);
    moveBackAndForth(state, m.list, true);
}
BENCHMARK(BM_PlanMoveWithWishes)->Arg(kMaxGuests)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The same move with the same wishes held by the plan and its history, no window.
static void BM_PlanMoveWithWishes_Baseline(benchmark::State &state)
{
    Main m;
    if (!holdWishes(m)) {
        state.SkipWithError("the wishes were not taken");
        return;
    }
    m.window.setUpdatesEnabled(false);
    moveBackAndForth(state, m.list, false);
}
BENCHMARK(BM_PlanMoveWithWishes_Baseline)->Arg(kMaxGuests)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The same move on the list alone: no window, no history.
static void BM_PlanMove_Baseline(benchmark::State &state)
{
    GuestList list;
    list.replaceAll(seatedList());
    moveBackAndForth(state, list, false);
}
BENCHMARK(BM_PlanMove_Baseline)->Arg(kMaxGuests)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The canvas at 100 %: a guest carried from table to table, one move event and the frame it paints.
static void BM_PlanDragFrame(benchmark::State &state)
{
    Main m;
    std::unique_ptr<WPLAN> plan = openPlan(m);
    PlanView *canvas = plan->canvas();
    canvas->resetTransform();
    canvas->centerOn(plan->scene()->table(45));
    std::unique_ptr<QMimeData> mime(makePlanGuestsMime({firstGuestAt(m.list, 1)}));
    const QRect room = canvas->viewport()->rect();
    int step = 0;
    for (auto _ : state) {
        const QPoint at(room.left() + (step * 37) % room.width(), room.top() + (step * 23) % room.height());
        ++step;
        state.SetIterationTime(timed([&] {
            QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(canvas->viewport(), &move);
            canvas->viewport()->repaint();
        }));
    }
}
BENCHMARK(BM_PlanDragFrame)->Arg(kMaxGuests)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A whole frame of the same canvas, nothing carried.
static void BM_PlanDragFrame_Baseline(benchmark::State &state)
{
    Main m;
    std::unique_ptr<WPLAN> plan = openPlan(m);
    PlanView *canvas = plan->canvas();
    canvas->resetTransform();
    canvas->centerOn(plan->scene()->table(45));
    for (auto _ : state)
        state.SetIterationTime(timed([&] { canvas->viewport()->repaint(); }));
}
BENCHMARK(BM_PlanDragFrame_Baseline)->Arg(kMaxGuests)->Unit(benchmark::kMicrosecond)->UseManualTime();

// A zoom step in or out from the whole room in view, drawn.
static void BM_PlanZoom(benchmark::State &state)
{
    Main m;
    std::unique_ptr<WPLAN> plan = openPlan(m);
    PlanView *canvas = plan->canvas();
    bool in = true;
    for (auto _ : state) {
        state.SetIterationTime(timed([&] {
            in ? canvas->zoomIn() : canvas->zoomOut();
            canvas->viewport()->repaint();
        }));
        in = !in;
    }
}
BENCHMARK(BM_PlanZoom)->Arg(kMaxGuests)->Unit(benchmark::kMicrosecond)->UseManualTime();

static void BM_PlanZoom_Baseline(benchmark::State &state)
{
    Main m;
    std::unique_ptr<WPLAN> plan = openPlan(m);
    for (auto _ : state)
        state.SetIterationTime(timed([&] { plan->canvas()->viewport()->repaint(); }));
}
BENCHMARK(BM_PlanZoom_Baseline)->Arg(kMaxGuests)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Heap the open plan holds beyond the list and the main window; the baseline is
// the heap of the list model itself.
static void BM_PlanMemory(benchmark::State &state)
{
    Main m;
    size_t bytes = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = heapInUse();
        std::unique_ptr<WPLAN> plan = openPlan(m);
        bytes = heapInUse() - before;
        plan.reset();
        runUntilIdle();
    }
    state.counters["peak_kB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_PlanMemory)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_PlanMemory_Baseline(benchmark::State &state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = heapInUse();
        {
            GuestList list;
            list.replaceAll(seatedList());
            bytes = heapInUse() - before;
        }
    }
    state.counters["peak_kB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_PlanMemory_Baseline)->Arg(kMaxGuests)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            fprintf(stderr, "%s%s\n", type >= QtWarningMsg ? "warning: " : "", qPrintable(message));
    });
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
