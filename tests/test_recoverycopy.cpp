// The recovery copy's form and the timing of its writes, as plain data: a copy
// read back holds what was written, a damaged one is told apart by what is wrong
// with it, and writes come soon after a change but never more than once a second.
#include "recovery/RecoveryCopy.h"
#include "recovery/RecoverySchedule.h"

#include <QTest>

#include <optional>

using namespace corv;
using namespace corv::recovery;

Q_DECLARE_METATYPE(corv::recovery::ReadStatus)

namespace {

RecoveryCopy sampleCopy(bool withPlan)
{
    RecoveryCopy c;
    c.listPath = "/home/ann/Lists/party \xe9t\xe9\n.LST"; // any bytes a path may hold
    c.changedAtMs = 1798898400123;
    c.baseModifiedNs = 1798890000123456789;
    c.listBytes = std::string("Corvelantine  v1.00") + std::string(10304, '\0') + "Adams";
    c.listBytes[40] = '\xff';
    if (withPlan)
        c.planBytes = R"({"corvelantinePlan": 1, "tables": []})";
    return c;
}

// Sets the checksum right again after a change made on purpose.
std::string resealed(std::string bytes)
{
    bytes.resize(bytes.size() - 4);
    const uint32_t crc = crc32(bytes);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(char((crc >> (8 * i)) & 0xff));
    return bytes;
}

size_t headerSize()
{
    return kMagic.size() + 2; // "…/1\n"
}

} // namespace

class TestRecoveryCopy : public QObject {
    Q_OBJECT
private slots:
    void readsBackWhatWasWritten_data();
    void readsBackWhatWasWritten();
    void everyCutIsTold();
    void damagedCopies_data();
    void damagedCopies();
    void checksumIsZlibs();
    void schedule_data();
    void schedule();
};

void TestRecoveryCopy::readsBackWhatWasWritten_data()
{
    QTest::addColumn<bool>("withPlan");
    QTest::addColumn<bool>("untitled");
    QTest::newRow("list and plan") << true << false;
    QTest::newRow("list only") << false << false;
    QTest::newRow("untitled") << false << true;
}

void TestRecoveryCopy::readsBackWhatWasWritten()
{
    QFETCH(bool, withPlan);
    QFETCH(bool, untitled);
    RecoveryCopy c = sampleCopy(withPlan);
    if (untitled)
        c.listPath.clear();
    const std::string bytes = encode(c);
    QVERIFY(bytes.starts_with("CORVELANTINE-RECOVERY/1\n"));
    const ReadResult r = decode(bytes);
    QCOMPARE(r.status, ReadStatus::Ok);
    QCOMPARE(r.copy.listPath, c.listPath);
    QCOMPARE(r.copy.changedAtMs, c.changedAtMs);
    QCOMPARE(r.copy.baseModifiedNs, c.baseModifiedNs);
    QVERIFY(r.copy.listBytes == c.listBytes);
    QCOMPARE(r.copy.planBytes.has_value(), withPlan);
    if (withPlan)
        QCOMPARE(*r.copy.planBytes, *c.planBytes);
}

void TestRecoveryCopy::everyCutIsTold()
{
    // A kill while the copy was written leaves no half copy (the saver renames a
    // complete one), but a copy carried on a stick or a full disk can be short.
    const std::string bytes = encode(sampleCopy(true));
    for (size_t length = 0; length < bytes.size(); ++length) {
        const ReadStatus status = decode(std::string_view(bytes).substr(0, length)).status;
        if (status != ReadStatus::Cut)
            QFAIL(qPrintable(
                QStringLiteral("cut to %1 of %2 bytes read as %3").arg(length).arg(bytes.size()).arg(int(status))));
    }
}

void TestRecoveryCopy::damagedCopies_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ReadStatus>("status");
    const std::string good = encode(sampleCopy(true));
    const auto row = [](const char *name, const std::string &bytes, ReadStatus status) {
        QTest::newRow(name) << QByteArray::fromStdString(bytes) << status;
    };
    std::string flipped = good;
    flipped[headerSize() + 40] ^= 0x10;
    row("a bit flipped in the list", flipped, ReadStatus::Damaged);
    std::string badSum = good;
    badSum.back() ^= 1;
    row("a wrong checksum", badSum, ReadStatus::Damaged);
    row("bytes after the end", good + "x", ReadStatus::Damaged);
    std::string longPath = good;
    longPath[headerSize() + 16 + 2] = '\x7f'; // the path's length near 8 MB
    row("a path longer than a path can be", resealed(longPath), ReadStatus::Damaged);
    std::string planFlag = good;
    const size_t flagAt =
        headerSize() + 16 + 4 + sampleCopy(true).listPath.size() + 4 + sampleCopy(true).listBytes.size();
    planFlag[flagAt] = '\2';
    row("a plan flag that is neither yes nor no", resealed(planFlag), ReadStatus::Damaged);
    row("a newer version", "CORVELANTINE-RECOVERY/2\n" + good.substr(headerSize()), ReadStatus::Newer);
    row("a much newer version", "CORVELANTINE-RECOVERY/4000\nwhatever comes next", ReadStatus::Newer);
    row("version 0", "CORVELANTINE-RECOVERY/0\n" + good.substr(headerSize()), ReadStatus::NotACopy);
    row("no version", "CORVELANTINE-RECOVERY/\n", ReadStatus::NotACopy);
    row("a list file", "Corvelantine  v1.00" + std::string(200, '\0'), ReadStatus::NotACopy);
    row("empty", "", ReadStatus::Cut);
}

void TestRecoveryCopy::damagedCopies()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ReadStatus, status);
    const ReadResult r = decode(std::string_view(bytes.constData(), size_t(bytes.size())));
    QCOMPARE(r.status, status);
    QVERIFY(r.copy.listBytes.empty());
}

void TestRecoveryCopy::checksumIsZlibs()
{
    // So a person can check a copy with any CRC-32 tool.
    QCOMPARE(crc32("123456789"), 0xcbf43926u);
    QCOMPARE(crc32(""), 0u);
}

void TestRecoveryCopy::schedule_data()
{
    // Events as "c@t" (a change at t ms), "w@t" (a write taken), "f@t" (it failed),
    // "s" (saved: nothing unsaved), and the time the next write is due after them
    // (-1: none).
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("due");
    QTest::newRow("nothing changed") << QStringList{} << -1;
    QTest::newRow("a first change is written at once") << QStringList{"c@5000"} << 5000;
    QTest::newRow("written: nothing due") << QStringList{"c@5000", "w@5000"} << -1;
    QTest::newRow("a change soon after a write waits for the second to pass")
        << QStringList{"c@5000", "w@5000", "c@5100"} << 6000;
    QTest::newRow("more changes meanwhile change nothing")
        << QStringList{"c@5000", "w@5000", "c@5100", "c@5500", "c@5999"} << 6000;
    QTest::newRow("a change long after a write is written at once")
        << QStringList{"c@5000", "w@5000", "c@9000"} << 9000;
    QTest::newRow("changes going on: once a second")
        << QStringList{"c@0", "w@0", "c@300", "w@1000", "c@1200", "c@1900", "w@2000", "c@2100"} << 3000;
    QTest::newRow("saved: nothing due") << QStringList{"c@5000", "w@5000", "c@5100", "s"} << -1;
    QTest::newRow("a failed write is tried again later") << QStringList{"c@5000", "w@5000", "f@5040"} << 10040;
    QTest::newRow("changes do not hurry the retry")
        << QStringList{"c@5000", "w@5000", "f@5040", "c@6000", "c@7000"} << 10040;
    QTest::newRow("a save ends the retries") << QStringList{"c@5000", "w@5000", "f@5040", "s"} << -1;
    QTest::newRow("after a save a change is written at once")
        << QStringList{"c@5000", "w@5000", "f@5040", "s", "c@5100"} << 6000;
}

void TestRecoveryCopy::schedule()
{
    QFETCH(QStringList, events);
    QFETCH(int, due);
    RecoverySchedule s;
    for (const QString &e : events) {
        const RecoverySchedule::Ms at = e.section(QLatin1Char('@'), 1).toLongLong();
        switch (e.at(0).toLatin1()) {
        case 'c':
            s.changed(at);
            break;
        case 'w':
            s.taken(at);
            break;
        case 'f':
            s.failed(at);
            break;
        case 's':
            s.clean();
            break;
        }
    }
    const std::optional<RecoverySchedule::Ms> got = s.due();
    QCOMPARE(got ? int(*got) : -1, due);
}

QTEST_APPLESS_MAIN(TestRecoveryCopy)
#include "test_recoverycopy.moc"
