// The main window at work on long lists: opening, every kind of edit, meal
// renames, Find and a preview page, each with all views updated and the event
// loop run until idle (offscreen; the window's painting is switched off so the
// figures hold the model and the views' own work). Each figure has its plain
// baseline beside it: the same model operation without any window, or the least
// work the operation needs (reading and sorting the lines, matching the pattern,
// drawing 25 lines of text).
#include "bench/BenchList.h"
#include "listfile/ListFileReader.h"
#include "model/EditHistory.h"
#include "model/EditState.h"
#include "model/GuestList.h"
#include "model/Lines.h"
#include "platform/MessageService.h"
#include "platform/Services.h"
#include "platform/Twips.h"
#include "reports/PreviewSurface.h"
#include "reports/ReportBuilder.h"
#include "reports/ReportDrawing.h"
#include "ui/entry/EntryRules.h"
#include "ui/main/DragData.h"
#include "ui/main/EntryListView.h"
#include "ui/main/ListEditor.h"
#include "ui/main/WFIND.h"
#include "ui/main/WFORM.h"
#include "ui/main/WildcardMatch.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

using namespace corv;

namespace {

using Clock = std::chrono::steady_clock;

// Every question answered Yes, as a user confirming each switch would.
class YesMessages : public MessageService {
public:
    MsgAnswer show(QWidget *, const QString &, const QString &, MsgButtons, MsgIcon) override { return MsgAnswer::Yes; }
};

// The services every measured window gets: Qt's, with every question answered Yes.
// Benchmarks are free functions, so the program's one set is reached from here.
Services &benchServices()
{
    static QtServices qt;
    static YesMessages yes;
    static Services services = [] {
        Services s = qt.services();
        s.messages = &yes;
        return s;
    }();
    return services;
}

// Runs the event loop until nothing is left to do: delayed layouts, queued signals.
void runUntilIdle()
{
    QCoreApplication::sendPostedEvents();
    for (int i = 0; i < 100 && QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents); ++i) {
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    for (int n : bench::kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMicrosecond)->UseManualTime();
}

// The main window over a list of n guests, shown offscreen without painting.
struct Window {
    explicit Window(int guests) : window(list, edit, benchServices())
    {
        list.replaceAll(bench::benchList(guests));
        window.show();
        window.setUpdatesEnabled(false);
        runUntilIdle();
    }
    GuestList list;
    EditState edit;
    WFORM window;
};

// A list without any window, for the baselines.
struct Bare {
    explicit Bare(int guests) { list.replaceAll(bench::benchList(guests)); }
    GuestList list;
    EditState edit;
};

template <typename F> double timed(F &&f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One guest through the entry dialog's rules: name, meal, no table.
EntryOutcome addByRules(GuestList &list, EditState &edit, const std::string &name)
{
    edit.entryMode = 'a';
    edit.entryList = 'g';
    edit.moveFlag = false;
    EntryInput input;
    input.name = name;
    input.mealPosition = 3;
    return EntryRules(list, edit).validateAndCommit(input);
}

// A reserve name moved to the guest list, as a drop on "Add a Guest" confirmed.
void moveToGuests(GuestList &list, EditState &edit, int reserve)
{
    edit.entryMode = 'a';
    edit.entryList = 'g';
    edit.moveFlag = true;
    edit.selReserve = reserve;
    EntryInput input;
    input.name = list.reserves()[size_t(reserve)];
    EntryRules(list, edit).validateAndCommit(input);
    edit.moveFlag = false;
}

// And back: the guest of that name becomes a reserve name again.
void moveToReserve(GuestList &list, EditState &edit, const std::string &name)
{
    edit.entryMode = 'a';
    edit.entryList = 'r';
    edit.moveFlag = true;
    edit.selGuest = list.findGuest(name);
    EntryInput input;
    input.name = name;
    EntryRules(list, edit).validateAndCommit(input);
    edit.moveFlag = false;
}

} // namespace

// ---- Opening a full list -------------------------------------------------------

static void BM_Open(benchmark::State &state)
{
    const std::string bytes = bench::benchFile(int(state.range(0)));
    GuestList list;
    EditState edit;
    WFORM window(list, edit, benchServices());
    window.show();
    window.setUpdatesEnabled(false);
    runUntilIdle();
    for (auto _ : state) {
        state.SetIterationTime(timed([&] {
            ListFileReader reader;
            reader.read(bytes);
            list.replaceAll(reader.takeState());
            runUntilIdle();
        }));
    }
    if (window.guestView()->model()->rowCount() != int(state.range(0)))
        state.SkipWithError("the guest view was not filled");
}
BENCHMARK(BM_Open)->Apply(sizes);

static void BM_Open_Baseline(benchmark::State &state)
{
    const std::string bytes = bench::benchFile(int(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(timed([&] { benchmark::DoNotOptimize(bench::readAndSortLines(bytes)); }));
}
BENCHMARK(BM_Open_Baseline)->Apply(sizes);

// ---- Edits ----------------------------------------------------------------------

template <typename Where> void addGuestEdit(benchmark::State &state, Where &w, bool views)
{
    int i = 2000000;
    for (auto _ : state) {
        const std::string name = bench::guestName(i++);
        EntryOutcome outcome;
        state.SetIterationTime(timed([&] {
            outcome = addByRules(w.list, w.edit, name);
            if (views)
                runUntilIdle();
        }));
        if (outcome.kind != EntryOutcome::Kind::Added) {
            state.SkipWithError("the guest was not added");
            break;
        }
        w.list.removeGuest(w.list.findGuest(name));
        if (views)
            runUntilIdle();
    }
}

// The list holds one guest fewer, so that the added one makes it n.
static void BM_EditAdd(benchmark::State &state)
{
    Window w(int(state.range(0)) - 1);
    addGuestEdit(state, w, true);
}
BENCHMARK(BM_EditAdd)->Apply(sizes);

static void BM_EditAdd_Baseline(benchmark::State &state)
{
    Bare w(int(state.range(0)) - 1);
    addGuestEdit(state, w, false);
}
BENCHMARK(BM_EditAdd_Baseline)->Apply(sizes);

template <typename Where> void removeGuestEdit(benchmark::State &state, Where &w, bool views)
{
    int i = 0;
    for (auto _ : state) {
        const int p = (w.list.guestCount() / 2 + 7 * i++) % w.list.guestCount();
        const std::string line(w.list.guests()[size_t(p)]);
        const std::string meal = guestMeal(line);
        state.SetIterationTime(timed([&] {
            w.list.removeGuest(p);
            if (views)
                runUntilIdle();
        }));
        w.list.addGuest(guestName(line), isBlank(meal) ? -1 : w.list.findMeal(meal), guestTable(line));
        if (views)
            runUntilIdle();
    }
}

static void BM_EditRemove(benchmark::State &state)
{
    Window w(int(state.range(0)));
    removeGuestEdit(state, w, true);
}
BENCHMARK(BM_EditRemove)->Apply(sizes);

static void BM_EditRemove_Baseline(benchmark::State &state)
{
    Bare w(int(state.range(0)));
    removeGuestEdit(state, w, false);
}
BENCHMARK(BM_EditRemove_Baseline)->Apply(sizes);

// A guest and a reserve name trade places, confirmed.
static void BM_EditSwitch(benchmark::State &state)
{
    Window w(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        w.edit.selGuest = (w.list.guestCount() / 3 + 11 * i) % w.list.guestCount();
        w.edit.selReserve = i++ % w.list.reserveCount();
        state.SetIterationTime(timed([&] {
            w.window.editor()->switchEntries();
            runUntilIdle();
        }));
    }
}
BENCHMARK(BM_EditSwitch)->Apply(sizes);

static void BM_EditSwitch_Baseline(benchmark::State &state)
{
    Bare w(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const int g = (w.list.guestCount() / 3 + 11 * i) % w.list.guestCount();
        const int r = i++ % w.list.reserveCount();
        state.SetIterationTime(timed([&] {
            const std::string guest(w.list.guests()[size_t(g)]);
            const std::string reserve(w.list.reserves()[size_t(r)]);
            w.list.removeReserve(r);
            w.list.removeGuest(g);
            w.list.addReserve(guestName(guest));
            const std::string meal = guestMeal(guest);
            w.list.addGuest(reserve, isBlank(meal) ? -1 : w.list.findMeal(meal), guestTable(guest));
        }));
    }
}
BENCHMARK(BM_EditSwitch_Baseline)->Apply(sizes);

// A reserve name dropped on "Add a Guest" and confirmed in the entry dialog.
template <typename Where> void moveEdit(benchmark::State &state, Where &w, bool views)
{
    int i = 0;
    for (auto _ : state) {
        const int r = i++ % w.list.reserveCount();
        const std::string name(w.list.reserves()[size_t(r)]);
        state.SetIterationTime(timed([&] {
            moveToGuests(w.list, w.edit, r);
            if (views)
                runUntilIdle();
        }));
        moveToReserve(w.list, w.edit, name);
        if (views)
            runUntilIdle();
    }
}

static void BM_EditMove(benchmark::State &state)
{
    Window w(int(state.range(0)) - 1);
    moveEdit(state, w, true);
}
BENCHMARK(BM_EditMove)->Apply(sizes);

static void BM_EditMove_Baseline(benchmark::State &state)
{
    Bare w(int(state.range(0)) - 1);
    moveEdit(state, w, false);
}
BENCHMARK(BM_EditMove_Baseline)->Apply(sizes);

// A meal dragged onto a guest: the guest's meal changes, the table stays.
static void BM_EditMealDrop(benchmark::State &state)
{
    Window w(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const int g = (w.list.guestCount() / 2 + 13 * i) % w.list.guestCount();
        w.edit.selMeal = i++ % 2 ? 4 : 5;
        w.window.guestView()->selectRow(g);
        runUntilIdle();
        state.SetIterationTime(timed([&] {
            w.window.editor()->dropped(w.window.guestView(), kMealTag);
            runUntilIdle();
        }));
    }
}
BENCHMARK(BM_EditMealDrop)->Apply(sizes);

static void BM_EditMealDrop_Baseline(benchmark::State &state)
{
    Bare w(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        const int g = (w.list.guestCount() / 2 + 13 * i) % w.list.guestCount();
        const int m = i++ % 2 ? 4 : 5;
        state.SetIterationTime(timed([&] {
            const std::string line(w.list.guests()[size_t(g)]);
            w.list.removeGuest(g);
            w.list.addGuest(guestName(line), m, guestTable(line));
        }));
    }
}
BENCHMARK(BM_EditMealDrop_Baseline)->Apply(sizes);

// ---- Undo and redo of one added guest -----------------------------------------------

// Undo: a guest added, then taken back; redo: taken back, then added again.
template <typename Where> void undoRedo(benchmark::State &state, Where &w, bool views, bool redo)
{
    EditHistory history(w.list);
    int i = 3000000;
    if (redo)
        addByRules(w.list, w.edit, bench::guestName(i));
    for (auto _ : state) {
        if (redo)
            history.undo();
        else
            addByRules(w.list, w.edit, bench::guestName(++i));
        if (views)
            runUntilIdle();
        state.SetIterationTime(timed([&] {
            if (redo)
                history.redo();
            else
                history.undo();
            if (views)
                runUntilIdle();
        }));
    }
}

static void BM_Undo(benchmark::State &state)
{
    Window w(int(state.range(0)) - 1);
    undoRedo(state, w, true, false);
}
BENCHMARK(BM_Undo)->Apply(sizes);

static void BM_Undo_Baseline(benchmark::State &state)
{
    Bare w(int(state.range(0)) - 1);
    undoRedo(state, w, false, false);
}
BENCHMARK(BM_Undo_Baseline)->Apply(sizes);

static void BM_Redo(benchmark::State &state)
{
    Window w(int(state.range(0)) - 1);
    undoRedo(state, w, true, true);
}
BENCHMARK(BM_Redo)->Apply(sizes);

static void BM_Redo_Baseline(benchmark::State &state)
{
    Bare w(int(state.range(0)) - 1);
    undoRedo(state, w, false, true);
}
BENCHMARK(BM_Redo_Baseline)->Apply(sizes);

// ---- Meals shared by many guests ------------------------------------------------------

template <typename Where> void renameMealEdit(benchmark::State &state, Where &w, bool views)
{
    int i = 0;
    for (auto _ : state) {
        const int m = w.list.findMeal(i % 2 ? "Renamed" : "Meal 4");
        const char *to = i++ % 2 ? "Meal 4" : "Renamed";
        state.SetIterationTime(timed([&] {
            w.list.renameMeal(m, to);
            if (views)
                runUntilIdle();
        }));
    }
    state.counters["guests"] = mealCount(w.list.meals()[size_t(w.list.findMeal(i % 2 ? "Renamed" : "Meal 4"))]);
}

static void BM_MealRename(benchmark::State &state)
{
    Window w(kMaxGuests);
    renameMealEdit(state, w, true);
}
BENCHMARK(BM_MealRename)->Unit(benchmark::kMicrosecond)->UseManualTime();

static void BM_MealRename_Baseline(benchmark::State &state)
{
    Bare w(kMaxGuests);
    renameMealEdit(state, w, false);
}
BENCHMARK(BM_MealRename_Baseline)->Unit(benchmark::kMicrosecond)->UseManualTime();

template <typename Where> void removeMealEdit(benchmark::State &state, Where &w, bool views)
{
    const ListState saved = w.list.state();
    for (auto _ : state) {
        const int m = w.list.findMeal("Meal 4");
        state.SetIterationTime(timed([&] {
            w.list.removeMeal(m);
            if (views)
                runUntilIdle();
        }));
        w.list.replaceAll(saved);
        if (views)
            runUntilIdle();
    }
}

static void BM_MealRemove(benchmark::State &state)
{
    Window w(kMaxGuests);
    removeMealEdit(state, w, true);
}
BENCHMARK(BM_MealRemove)->Unit(benchmark::kMicrosecond)->UseManualTime();

static void BM_MealRemove_Baseline(benchmark::State &state)
{
    Bare w(kMaxGuests);
    removeMealEdit(state, w, false);
}
BENCHMARK(BM_MealRemove_Baseline)->Unit(benchmark::kMicrosecond)->UseManualTime();

// ---- Find ------------------------------------------------------------------------------

static void BM_FindAll(benchmark::State &state)
{
    Window w(int(state.range(0)));
    WFIND find(w.list, w.edit, nullptr, benchServices(), &w.window);
    find.show();
    find.setUpdatesEnabled(false);
    find.findChild<QLineEdit *>(QStringLiteral("findname"))->setText(QStringLiteral("*"));
    runUntilIdle();
    for (auto _ : state) {
        state.SetIterationTime(timed([&] {
            find.search();
            runUntilIdle();
        }));
    }
    if (find.matches().size() != size_t(w.list.guestCount() + w.list.reserveCount()))
        state.SkipWithError("not every line was found");
}
BENCHMARK(BM_FindAll)->Apply(sizes);

// Baseline: the pattern matched against every reserve and guest line.
static void BM_FindAll_Baseline(benchmark::State &state)
{
    Bare w(int(state.range(0)));
    for (auto _ : state) {
        state.SetIterationTime(timed([&] {
            const WildcardMatch match("*");
            int found = 0;
            for (auto kind : {ListKind::Reserves, ListKind::Guests}) {
                for (std::string_view line : w.list.lines(kind))
                    found += match.matches(line) ? 1 : 0;
            }
            benchmark::DoNotOptimize(found);
        }));
    }
}
BENCHMARK(BM_FindAll_Baseline)->Apply(sizes);

// ---- One preview page ------------------------------------------------------------------

namespace {
const QSize kPicture = twipsRect(0, 0, 9375, 6495).size();

// Pages of 25 lines of the Guest List of a full list, each `step` lines past the last.
void previewPages(benchmark::State &state, int step)
{
    const ListState list = bench::benchList(kMaxGuests);
    ReportSelection selection;
    selection.kind = ReportKind::GuestList;
    ReportState report;
    buildReport(list, selection, CalendarDate{2026, 12, 22}, report);
    const ReportTexts texts{list.listHeading, report.title, report.date};
    PreviewSurface surface(kPicture);
    DrawingState drawing;
    computeLayout(surface, drawing, texts);
    int first = 1;
    for (auto _ : state) {
        if (first + 24 > report.lineCount)
            first = 1;
        state.SetIterationTime(timed([&] {
            surface.clear();
            for (int i = first; i < first + 25; ++i)
                drawLine(surface, drawing, report.line(i), texts);
            surface.finish();
        }));
        first += step;
    }
}
} // namespace

// A page not drawn before each time, as paging through the report shows them.
static void BM_PreviewPage(benchmark::State &state)
{
    previewPages(state, 25);
}
BENCHMARK(BM_PreviewPage)->Unit(benchmark::kMicrosecond)->UseManualTime();

// One line further down, as a click on the scroll arrow shows it: 24 of the 25
// lines were on the last picture.
static void BM_PreviewScrollLine(benchmark::State &state)
{
    previewPages(state, 1);
}
BENCHMARK(BM_PreviewScrollLine)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Baseline: 25 lines of 80 characters drawn with one painter on a picture of the same size.
static void BM_PreviewPage_Baseline(benchmark::State &state)
{
    QPixmap picture(kPicture);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(11);
    const QString text(80, QLatin1Char('x'));
    for (auto _ : state) {
        state.SetIterationTime(timed([&] {
            picture.fill(Qt::white);
            QPainter painter(&picture);
            painter.setFont(font);
            for (int i = 0; i < 25; ++i)
                painter.drawText(QPointF(0, 16.0 * (i + 1)), text);
        }));
    }
}
BENCHMARK(BM_PreviewPage_Baseline)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The same plain page beside the scrolled one.
static void BM_PreviewScrollLine_Baseline(benchmark::State &state)
{
    BM_PreviewPage_Baseline(state);
}
BENCHMARK(BM_PreviewScrollLine_Baseline)->Unit(benchmark::kMicrosecond)->UseManualTime();

int main(int argc, char **argv)
{
    // The offscreen platform says so for every window it cannot resize by hints.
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
