// Drives the whole program through its windows for the crash sweep
// (scripts/crash-sweep.sh), which kills it with SIGKILL at a random moment:
//
//   crash_driver now                          the steady clock in ms, as the log has it
//   crash_driver make GUESTS PATH             a list file of GUESTS guests
//   crash_driver edit SEED LOG [LIST]         start the program (on LIST, if given) and
//                                             edit at random through the window until
//                                             killed; every state the list takes is
//                                             logged as "<ms> <unsaved 0|1> <sha1>"
//   crash_driver recover LOG KILLED_MS [LIST] start again, answer Recover, and check the
//                                             list against the log: exit 0 when it holds
//                                             a state made at or after the last change
//                                             3 s or more before the kill
//
// Edits are what a user does: the Add and Delete buttons with the entry dialog
// and the delete question, a reserve name dragged onto a guest (the switch), the
// Edit menu's Undo and Redo; now and then a pause until the copy of the change
// is on disk.
#include "app/Program.h"
#include "listfile/ListFileWriter.h"
#include "model/EditHistory.h"
#include "model/GuestList.h"
#include "recovery/RecoveryKeeper.h"
#include "support/SampleLists.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"
#include "ui/entry/WADD.h"
#include "ui/main/DragData.h"
#include "ui/main/EntryListView.h"
#include "ui/main/ListEditor.h"
#include "ui/main/WFORM.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

using namespace corv;

namespace {

long long steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QByteArray stateHash(const GuestList &list)
{
    ListFileWriter writer;
    const std::string bytes = writer.toBytes(list.state());
    return QCryptographicHash::hash(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())),
                                    QCryptographicHash::Sha1)
        .toHex();
}

// Logs every state the list takes, at once, before the event loop can run a
// recovery write of it.
class StateLog : public GuestListObserver, public EditHistoryObserver {
public:
    StateLog(GuestList &list, const char *path) : list_(list)
    {
        fd_ = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        list_.addObserver(this);
        list_.history()->addObserver(this);
        note();
    }
    ~StateLog() override
    {
        list_.history()->removeObserver(this);
        list_.removeObserver(this);
        ::close(fd_);
    }
    void operationDone() override { note(); }
    void historyChanged() override { note(); }
    void note()
    {
        const QByteArray hash = stateHash(list_);
        const bool dirty = list_.dataChanged();
        if (hash == last_ && dirty == lastDirty_)
            return;
        last_ = hash;
        lastDirty_ = dirty;
        const QByteArray line = QByteArray::number(steadyMs()) + ' ' + (dirty ? '1' : '0') + ' ' + hash + '\n';
        (void)!::write(fd_, line.constData(), size_t(line.size()));
    }

private:
    GuestList &list_;
    int fd_ = -1;
    QByteArray last_;
    bool lastDirty_ = false;
};

// Closes every modal dialog the edits do not drive (the free-seat question,
// the About box) so the program never waits for a person.
void dismissOtherDialogs()
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *d = qobject_cast<QDialog *>(modal); d && !qobject_cast<WADD *>(d))
            d->accept();
    });
    timer->start(20);
}

QString nameFor(std::mt19937 &random)
{
    static const char *first[] = {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal", "Ida", "Jo"};
    static const char *last[] = {"Adams", "Brown", "Clark", "Davis", "Evans", "Frost", "Grant", "Hayes"};
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(last[random() % 8]), QLatin1String(first[random() % 10]))
        .arg(random() % 100000);
}

// One entry through the real dialog: opened by its Add button, filled, Ok, Done.
void addThroughDialog(WFORM &w, const char *button, const QString &name, const QString &table)
{
    auto *add = w.findChild<QPushButton *>(QString::fromLatin1(button));
    if (!add->isEnabled())
        return;
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, name, table] {
        auto *d = qobject_cast<WADD *>(QApplication::activeModalWidget());
        if (!d)
            return;
        poll->stop();
        poll->deleteLater();
        QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("aname")), name);
        if (auto *t = d->findChild<QLineEdit *>(QStringLiteral("atable")); t && t->isVisible())
            QTest::keyClicks(t, table);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("aOk")), Qt::LeftButton);
        // The dialog stays for the next entry; a refused one leaves a message answered by the script.
        if (QApplication::activeModalWidget() == d)
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("aDone")), Qt::LeftButton);
    });
    poll->start();
    QTest::mouseClick(add, Qt::LeftButton);
    if (poll->isActive()) { // no dialog came
        poll->stop();
        poll->deleteLater();
    }
}

// Moves the list's current row with the keyboard, as a user reaches an entry.
void goToRow(EntryListView *view, std::mt19937 &random)
{
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Home);
    for (int n = int(random() % 4); n > 0; --n)
        QTest::keyClick(view, Qt::Key_PageDown);
    for (int n = int(random() % 12); n > 0; --n)
        QTest::keyClick(view, Qt::Key_Down);
}

void dropReserveOnGuest(WFORM &w, std::mt19937 &random)
{
    EntryListView *reserves = w.reserveView();
    EntryListView *guests = w.guestView();
    goToRow(reserves, random);
    w.editor()->dragStarted(reserves);
    const QPoint at(10, int(random() % std::max(1, guests->viewport()->height() - 4)) + 2);
    std::unique_ptr<QMimeData> mime(makeListMime(kReserveTag));
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(guests->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(guests->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(guests->viewport(), &drop);
}

void editForever(Program &program, unsigned seed)
{
    std::mt19937 random(seed);
    WFORM &w = *program.mainWindow();
    auto trigger = [&w](const char *name) { w.findChild<QAction *>(QString::fromLatin1(name))->trigger(); };
    for (;;) {
        GuestList &list = program.list();
        switch (random() % 10) {
        case 0:
        case 1:
        case 2:
            if (list.guestCount() < kMaxGuests)
                addThroughDialog(w, "gAdd", nameFor(random),
                                 random() % 3 ? QString() : QString::number(1 + random() % 99));
            break;
        case 3:
        case 4:
            if (list.guestCount() > 0) {
                goToRow(w.guestView(), random);
                QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("gDelete")), Qt::LeftButton);
            }
            break;
        case 5:
            if (list.reserveCount() < kMaxReserves)
                addThroughDialog(w, "rAdd", nameFor(random), QString());
            break;
        case 6:
            if (list.reserveCount() > 0 && list.guestCount() > 0)
                dropReserveOnGuest(w, random);
            break;
        case 7:
        case 8:
            trigger("mnuUndo");
            break;
        case 9:
            trigger("mnuRedo");
            break;
        }
        // Now and then the user pauses until the copy of this change is on disk;
        // otherwise the next edit follows at once. The kill's own moment is random.
        QCoreApplication::processEvents();
        if (list.dataChanged() && random() % 4 == 0) {
            QSignalSpy written(program.recovery(), &RecoveryKeeper::copyWritten);
            written.wait(5000);
        }
    }
}

struct Entry {
    long long ms;
    bool dirty;
    QByteArray hash;
};

QList<Entry> readLog(const char *path)
{
    QFile f(QString::fromLocal8Bit(path));
    QList<Entry> entries;
    if (!f.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 3 && parts[2].size() == 40) // a line the kill cut is no entry
            entries.append({parts[0].toLongLong(), parts[1] == "1", parts[2]});
    }
    return entries;
}

int recoverAndCheck(Program &program, test::ScriptedMessages &messages, const char *log, long long killedMs,
                    const QString &listFile, const QByteArray &listBefore)
{
    const QList<Entry> entries = readLog(log);
    if (entries.isEmpty()) {
        std::printf("FAIL no state was logged\n");
        return 1;
    }
    // The last change 3 s or more before the kill: it, or a later one, must come back.
    qsizetype settled = 0;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].ms <= killedMs - 3000)
            settled = i;
    bool asked = false;
    for (const auto &m : messages.asked())
        asked = asked || m.buttons == MsgButtons::RecoverDiscardCancel;
    int status = 0;
    if (!listFile.isEmpty()) {
        QFile f(listFile);
        if (!f.open(QIODevice::ReadOnly) || QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) !=
                                                QCryptographicHash::hash(listBefore, QCryptographicHash::Sha1)) {
            std::printf("FAIL the list file changed\n");
            status = 1;
        }
    }
    if (asked) {
        const QByteArray got = stateHash(program.list());
        qsizetype match = -1;
        for (qsizetype i = entries.size() - 1; i >= settled && match < 0; --i)
            if (entries[i].dirty && entries[i].hash == got)
                match = i;
        if (match < 0 || !program.list().dataChanged()) {
            std::printf("FAIL recovered a state not made since %lld ms before the kill (%lld states logged)\n",
                        killedMs - entries[settled].ms, (long long)entries.size());
            return 1;
        }
        std::printf("ok recovered state %lld of %lld, made %lld ms before the kill; %lld later lost\n",
                    (long long)match + 1, (long long)entries.size(), killedMs - entries[match].ms,
                    (long long)(entries.size() - 1 - match));
        return status;
    }
    bool cleanSince = false;
    for (qsizetype i = settled; i < entries.size(); ++i)
        cleanSince = cleanSince || !entries[i].dirty;
    if (!cleanSince) {
        std::printf("FAIL no recovery offered, but the list had unsaved changes 3 s before the kill\n");
        return 1;
    }
    std::printf("ok nothing to recover: nothing unsaved at or after %lld ms before the kill\n",
                killedMs - entries[settled].ms);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "now") {
        std::printf("%lld\n", steadyMs());
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvelantine"));
    if (mode == "make" && argc == 4) {
        GuestList list;
        test::fillSampleList(list, atoi(argv[2]));
        ListFileWriter writer;
        const std::string bytes = writer.toBytes(list.state());
        QFile out(QString::fromLocal8Bit(argv[3]));
        return out.open(QIODevice::WriteOnly) && out.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size())
                   ? 0
                   : 1;
    }
    const bool edit = mode == "edit" && (argc == 4 || argc == 5);
    const bool recover = mode == "recover" && (argc == 4 || argc == 5);
    if (!edit && !recover) {
        std::fprintf(stderr, "usage: crash_driver now | make GUESTS PATH | edit SEED LOG [LIST] | recover LOG "
                             "KILLED_MS [LIST]\n");
        return 2;
    }
    const QString listFile = argc == 5 ? QString::fromLocal8Bit(argv[4]) : QString();
    QByteArray listBefore;
    if (!listFile.isEmpty()) {
        QFile f(listFile);
        if (f.open(QIODevice::ReadOnly))
            listBefore = f.readAll();
    }
    Services services;
    test::ScriptedMessages messages(services); // Yes to every question, Recover to the recovery one
    test::ScriptedFileDialog files(services);  // Save is never chosen: cancelled
    dismissOtherDialogs();
    Program program(services);
    if (!program.start(listFile))
        return 3;
    program.mainWindow()->show();
    if (edit) {
        StateLog log(program.list(), argv[3]);
        editForever(program, unsigned(atol(argv[2])));
        return 0;
    }
    const int status = recoverAndCheck(program, messages, argv[2], atoll(argv[3]), listFile, listBefore);
    program.list().setDataChanged(false);
    return status;
}
