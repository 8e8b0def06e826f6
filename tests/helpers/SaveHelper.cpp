// Runs the File ▸ Save command in a process of its own, so a test can run it as
// another user or under a file-size limit: save_helper PATH GUESTS.
// Prints every message box the save showed; exits 0 when the list was saved,
// 1 when the save failed, 2 on wrong use.
#include "listfile/FileCommands.h"
#include "model/GuestList.h"
#include "support/SampleLists.h"
#include "support/ScriptedFileDialog.h"
#include "support/ScriptedMessages.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    // Past a file-size limit a write then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PATH GUESTS\n", argv[0]);
        return 2;
    }
    corv::Services services_;
    corv::test::ScriptedMessages messages(services_);
    corv::test::ScriptedFileDialog files(services_);
    corv::GuestList list;
    corv::test::fillSampleList(list, QByteArray(argv[2]).toInt());
    files.script({QString::fromLocal8Bit(argv[1])});
    corv::FileCommands commands(list, services_, nullptr);
    commands.save();
    for (const auto &m : messages.asked())
        std::printf("%s: %s\n", qPrintable(m.title), qPrintable(m.text));
    return list.dataChanged() ? 1 : 0;
}
