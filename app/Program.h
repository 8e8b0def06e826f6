// The running program: the one guest list, the main window and the wiring of
// every command to the window that carries it out.
#pragma once

#include "app/SingleInstance.h"
#include "model/EditHistory.h"
#include "model/EditState.h"
#include "model/GuestList.h"
#include "plan/TablePlan.h"
#include "platform/Services.h"
#include "recovery/RecoveryFolder.h"
#include "recovery/RecoveryOffer.h"
#include "reports/ReportSession.h"
#include "ui/about/Help.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace corv {

class CsvCommands;
class FileCommands;
class ReserveOffer;
class WishMenu;
class FileHandoffServer;
class RecentLists;
class RecoveryKeeper;
class WFORM;
class WPLAN;
class WPRT;
class WindowPlaceKeeper;

class Program {
public:
    Program();
    // With the services given; those left empty are Qt's. Tests hand in their stand-ins.
    explicit Program(const Services &services);
    ~Program();

    // The start-up sequence up to the user's first event: refuses to run beside
    // another copy (false; a file is handed to that copy, otherwise after the
    // message), loads and shows the main window, shows the About box modally with
    // its countdown, then opens the file given, if any.
    bool start(const QString &file = QString());
    // What the program ends with after start() returned false: 1 when the file
    // could not be handed to the running copy, else 0.
    int exitCode() const { return exitCode_; }

    // Where the help is looked for: beside the program, then in the installed
    // share folder; the first path when neither has it.
    static QString helpFileFor(const QString &programFolder);

    GuestList &list() { return list_; }
    TablePlan &plan() { return plan_; }
    EditState &editState() { return edit_; }
    WFORM *mainWindow() const { return window_.get(); }
    // Seating > Table Plan: opens the plan window, or brings the open one forward.
    void showTablePlan();
    WPLAN *planWindow() const;
    Help &help() { return help_; }
    Services &services() { return services_; }
    // Keeps the copy of unsaved changes; null before the main window is loaded.
    RecoveryKeeper *recovery() const { return recovery_.get(); }

private:
    bool refuseSecondCopy(const QString &socketPath, const QString &file);
    void loadMainWindow();
    void wireCommands();
    void listenForHandedFiles();
    void openHandedFile(const QString &path);
    void openPendingWhenFree();
    // Asks about a recovery copy of the list at `path` an earlier run left; true
    // when it was recovered instead of opening the file.
    bool recoveredInstead(const QString &path);
    void offerRecoveryOfAll();
    bool putRecovered(RecoveryOffer::Recovered &recovered);
    void showRecoveryProblem(const QString &text);
    bool listIsEmpty() const;

    std::unique_ptr<SingleInstance> instance_;
    QString socketPath_; // empty while this copy runs on its own
    int exitCode_ = 0;
    QtServices qt_;
    Services services_;
    Help help_{services_};
    GuestList list_;
    EditHistory history_{list_}; // records every change of list_
    TablePlan plan_{list_};      // the open list's table plan, recorded into history_
    EditState edit_;
    ReportSession report_; // outlives the preview window
    QPointer<WPRT> reportWindow_;
    QPointer<WPLAN> planWindow_; // one at a time
    std::unique_ptr<WFORM> window_;
    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<ReserveOffer> reserveOffer_;
    std::unique_ptr<WishMenu> wishMenu_;
    std::unique_ptr<RecentLists> recent_;
    std::unique_ptr<FileHandoffServer> handoff_;
    QStringList pendingFiles_;
    bool opening_ = false;
    std::unique_ptr<CsvCommands> csv_;
    WindowPlaceKeeper *place_ = nullptr; // owned by the main window
    RecoveryFolder recoveryFolder_;
    std::unique_ptr<RecoveryOffer> recoveryOffer_; // the copies found at start, until asked about
    std::unique_ptr<RecoveryKeeper> recovery_;     // last: its end may still take the list's state
};

} // namespace corv
