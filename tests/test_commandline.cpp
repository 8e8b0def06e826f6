/*
 * Checks the command line in two layers. parseCommandLine() is called in process on a table of
 * argument lists, and the built program is started without a display to see its exit code and both
 * output streams. The first layer covers how arguments are told apart, the second that help,
 * version and mistakes are answered on the terminal before any window is needed.
 */
#include "app/CommandLine.h"

#include <QProcess>
#include <QTest>

#include <string>
#include <vector>

using namespace corv;

// Lets QTest keep the enum in a data column and QFETCH read it back by its type.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void answersOnTheTerminalWithoutADisplay_data();
    void answersOnTheTerminalWithoutADisplay();
};

// The file and toolkit columns count only in rows whose action is Run; parses() does not look at
// them for the other actions, so they are left empty there.
void TestCommandLine::parses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("toolkit");
    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList{} << A::Run << ""
                             << "" << QStringList{};
    QTest::newRow("a file") << QStringList{"party.LST"} << A::Run << "party.LST"
                            << "" << QStringList{};
    QTest::newRow("--help") << QStringList{"--help"} << A::Help << ""
                            << "" << QStringList{};
    // Help wins although a file name came first.
    QTest::newRow("-h after a file") << QStringList{"a.LST", "-h"} << A::Help << ""
                                     << "" << QStringList{};
    QTest::newRow("--version") << QStringList{"--version"} << A::Version << ""
                               << "" << QStringList{};
    QTest::newRow("-v") << QStringList{"-v"} << A::Version << ""
                        << "" << QStringList{};
    QTest::newRow("unknown long") << QStringList{"--open"} << A::Error << ""
                                  << "unknown option '--open'" << QStringList{};
    QTest::newRow("unknown short") << QStringList{"-x", "a.LST"} << A::Error << ""
                                   << "unknown option '-x'" << QStringList{};
    QTest::newRow("two files") << QStringList{"a.LST", "b.LST"} << A::Error << ""
                               << "only one file can be opened at a time ('a.LST' and 'b.LST')" << QStringList{};
    QTest::newRow("empty name") << QStringList{""} << A::Error << ""
                                << "the file name is empty" << QStringList{};
    // After "--" each argument is a name, even one that begins with a dash or spells an option.
    QTest::newRow("dash name after --") << QStringList{"--", "-odd.LST"} << A::Run << "-odd.LST"
                                        << "" << QStringList{};
    QTest::newRow("--help after --") << QStringList{"--", "--help"} << A::Run << "--help"
                                     << "" << QStringList{};
    QTest::newRow("lone dash is a name") << QStringList{"-"} << A::Run << "-"
                                         << "" << QStringList{};
    // The value belongs to the option: "offscreen" is passed on with "-platform" and is not taken
    // for a first file name, which would make a.LST a second one.
    QTest::newRow("toolkit option") << QStringList{"-platform", "offscreen", "a.LST"} << A::Run << "a.LST"
                                    << "" << QStringList{"-platform", "offscreen"};
    QTest::newRow("toolkit option without value") << QStringList{"-style"} << A::Error << ""
                                                  << "option '-style' needs a value" << QStringList{};
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, args);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, file);
    QFETCH(QString, error);
    QFETCH(QStringList, toolkit);
    // The parser expects the program name in front, as main() gets it, and hands it back as the
    // first of qtArgs.
    std::vector<std::string> argv{"corvelantine"};
    for (const QString &a : args)
        argv.push_back(a.toStdString());
    const CommandLine c = parseCommandLine(argv);
    QCOMPARE(c.action, action);
    QCOMPARE(QString::fromStdString(c.error), error);
    if (action == CommandLine::Action::Run) {
        QCOMPARE(QString::fromStdString(c.file), file);
        QStringList passed;
        for (const std::string &a : c.qtArgs)
            passed << QString::fromStdString(a);
        QCOMPARE(passed, QStringList{"corvelantine"} + toolkit);
    }
}

// The exit codes are 0 for an answered question, 2 for a mistake in the arguments and 1 when the
// arguments are good but no window can be shown.
void TestCommandLine::answersOnTheTerminalWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: corvelantine [OPTION]... [FILE]\n"
                            << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "corvelantine 2.0\n"
                               << "";
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 2 << ""
        << "corvelantine: unknown option '--bogus'\nTry 'corvelantine --help' for more information.\n";
    QTest::newRow("two files") << QStringList{"a.LST", "b.LST"} << 2 << ""
                               << "corvelantine: only one file can be opened at a time ('a.LST' and 'b.LST')\n"
                                  "Try 'corvelantine --help' for more information.\n";
    QTest::newRow("no display") << QStringList{"a.LST"} << 1 << ""
                                << "corvelantine: there is no display to show the window on (DISPLAY is not set)\n";
}

void TestCommandLine::answersOnTheTerminalWithoutADisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would inherit these from the desktop the test runs on. QT_QPA_PLATFORM goes too,
    // because a value such as offscreen would let the program start without a display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CORV_BINARY_DIR "/corvelantine"), args);
    // This is false as well when the program could not be started, so a missing binary fails here.
    QVERIFY(program.waitForFinished(60000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    // Every text starts with an empty one, so "no output" needs a comparison of its own. Where
    // output is expected only its beginning is compared, which leaves the rest of the help text
    // free to change.
    if (out.isEmpty())
        QCOMPARE(stdOut, QString());
    else
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), err);
}

// A core application is enough for QProcess, so the test itself needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
