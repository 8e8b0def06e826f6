/*
 * Checks the message that carries a file path as bytes: a tag line, a five-digit length, a newline
 * and the path. Paths go through encode() and back through decode(), and hand-made bytes go to
 * decode() alone, which must tell a finished request from one still arriving and one that can
 * never become valid. The tests share no state and need no application object.
 */
#include "app/OpenRequest.h"

#include <QTest>

#include <string>

using namespace corv;
namespace req = corv::openrequest;

Q_DECLARE_METATYPE(req::Status)

class TestOpenRequest : public QObject {
    Q_OBJECT
private slots:
    void encodesWhatDecodes_data();
    void encodesWhatDecodes();
    void refusesWhatCannotBeSent_data();
    void refusesWhatCannotBeSent();
    void judgesReceivedBytes_data();
    void judgesReceivedBytes();
    void everyPrefixOfARequestIsIncomplete();
};

void TestOpenRequest::encodesWhatDecodes_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("plain") << QByteArray("/home/ann/party.LST");
    QTest::newRow("blanks and quotes") << QByteArray("/home/ann/My 'big' party.LST");
    QTest::newRow("newline in name") << QByteArray("/tmp/a\nb.LST");
    // The byte e9 is not valid UTF-8 here, so this fails if the path is treated as text on the
    // way.
    QTest::newRow("not UTF-8") << QByteArray("/tmp/f\xe9te.LST");
    // The slash and 4095 more bytes make 4096, the longest path accepted.
    QTest::newRow("longest") << QByteArray("/") + QByteArray(4095, 'x');
}

void TestOpenRequest::encodesWhatDecodes()
{
    QFETCH(QByteArray, path);
    const std::string request = req::encode(path.toStdString());
    QVERIFY(!request.empty());
    // Even the longest path must fit the limit on a whole request.
    QVERIFY(request.size() <= req::kMaxRequest);
    const req::Decoded d = req::decode(request);
    QCOMPARE(d.status, req::Status::Complete);
    QCOMPARE(QByteArray::fromStdString(d.path), path);
}

void TestOpenRequest::refusesWhatCannotBeSent_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("relative") << QByteArray("party.LST");
    // The length is given because the constructor would otherwise stop at the NUL and leave
    // "/tmp/a", a path that can be sent.
    QTest::newRow("NUL inside") << QByteArray("/tmp/a\0b.LST", 12);
    // 4097 bytes, one over the limit.
    QTest::newRow("too long") << QByteArray("/") + QByteArray(4096, 'x');
}

void TestOpenRequest::refusesWhatCannotBeSent()
{
    QFETCH(QByteArray, path);
    // An empty result is how encode() refuses.
    QVERIFY(req::encode(path.toStdString()).empty());
}

void TestOpenRequest::judgesReceivedBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<req::Status>("status");
    QTest::addColumn<QByteArray>("path");
    const QByteArray tag("CORVELANTINE-OPEN/1\n");
    // The length counts the path alone: "/a/b.LST" is 8 bytes.
    QTest::newRow("well formed") << tag + "00008\n/a/b.LST" << req::Status::Complete << QByteArray("/a/b.LST");
    QTest::newRow("nothing yet") << QByteArray() << req::Status::Incomplete << QByteArray();
    QTest::newRow("half the tag") << QByteArray("CORVELAN") << req::Status::Incomplete << QByteArray();
    QTest::newRow("length half there") << tag + "000" << req::Status::Incomplete << QByteArray();
    // Only 4 of the 8 promised bytes are there, so more may still come.
    QTest::newRow("path half there") << tag + "00008\n/a/b" << req::Status::Incomplete << QByteArray();
    QTest::newRow("other version") << QByteArray("CORVELANTINE-OPEN/2\n00008\n/a/b.LST") << req::Status::Invalid
                                   << QByteArray();
    QTest::newRow("lower-case tag") << QByteArray("corvelantine-open/1\n") << req::Status::Invalid << QByteArray();
    QTest::newRow("plain text") << QByteArray("/a/b.LST\n") << req::Status::Invalid << QByteArray();
    QTest::newRow("letters for length") << tag + "0x008\n" << req::Status::Invalid << QByteArray();
    QTest::newRow("no newline after length") << tag + "00008 /a/b.LST" << req::Status::Invalid << QByteArray();
    QTest::newRow("zero length") << tag + "00000\n" << req::Status::Invalid << QByteArray();
    // Refused on the length itself, without waiting for the rest of the path.
    QTest::newRow("length past the limit") << tag + "04097\n/" << req::Status::Invalid << QByteArray();
    // A ninth byte after a path of 8 spoils the request; it is not ignored.
    QTest::newRow("bytes after the path") << tag + "00008\n/a/b.LSTX" << req::Status::Invalid << QByteArray();
    QTest::newRow("relative path") << tag + "00007\nb.LST/a" << req::Status::Invalid << QByteArray();
    // The first byte already shows that the path is not absolute, so the six still due make no
    // difference.
    QTest::newRow("relative path, early") << tag + "00007\nb" << req::Status::Invalid << QByteArray();
    // 11 bytes: five digits, the newline and a path of five with the NUL in it.
    QTest::newRow("NUL in path") << tag + QByteArray("00005\n/a\0bc", 11) << req::Status::Invalid << QByteArray();
}

void TestOpenRequest::judgesReceivedBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(req::Status, status);
    QFETCH(QByteArray, path);
    // The size is passed along so that a NUL does not cut the bytes short.
    const req::Decoded d = req::decode(std::string_view(bytes.constData(), size_t(bytes.size())));
    QCOMPARE(d.status, status);
    // Unless the request is complete, the path must stay empty.
    QCOMPARE(QByteArray::fromStdString(d.path), path);
}

void TestOpenRequest::everyPrefixOfARequestIsIncomplete()
{
    // The bytes may arrive in any number of pieces.
    const std::string request = req::encode("/srv/lists/dinner.LST");
    // Runs from no bytes to all but the last; the whole request is left out because it is
    // Complete. A failure prints the length at which it happened.
    for (size_t n = 0; n < request.size(); ++n)
        QVERIFY2(req::decode(std::string_view(request).substr(0, n)).status == req::Status::Incomplete,
                 qPrintable(QString::number(n)));
}

QTEST_APPLESS_MAIN(TestOpenRequest)
#include "test_openrequest.moc"
