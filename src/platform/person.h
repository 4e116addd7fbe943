#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QPagedPaintDevice;

namespace platform {

// What the delete confirmation shows: a message, a smaller explanation below
// it, and the captions of the action (default) button and the cancel button.
struct ConfirmRequest {
    QString message;
    QString explanation;
    QString actionCaption;
    QString cancelCaption;
};

// A modal question with several answers: a message, a smaller explanation
// below it, the captions of the answers from left to right (the first is
// the default) and, when not empty, the caption of a cancel button that
// Escape presses; without one, Escape answers with the last caption.
struct ChoiceRequest {
    QString message;
    QString explanation;
    QStringList captions;
    QString cancelCaption;
    // When not empty, a longer text the person can open below the question
    // (a list of what it is about).
    QString details;
};

// What a progress dialog shows while a long task runs: its label, the
// caption of its cancel button and the value that means done.
struct ProgressRequest {
    QString label;
    QString cancelCaption;
    qint64 maximum = 0;
};

// What an open-file dialog shows: its title and the name filters it offers,
// the first chosen ("RoboBASIC プログラム (*.bas)"), beside the file type
// of the program's own set it stands for.
struct OpenFileRequest {
    QString fileType;
    QString title;
    QStringList filters;
};

// A progress dialog for a task that may take a while. It shows only when the
// task is still running some time after it began, so a quick task shows
// nothing. Handing it a value lets the person press cancel.
// What a person answered to a confirmation: the action button, or the
// cancel button (Escape too). Decided by which button was pressed, never by
// its caption, which a translation or a desktop's access keys may change.
enum class Answer { Action, Cancel };

// The answer to a choice that was cancelled (its cancel button or Escape).
inline constexpr int kChoiceCancelled = -1;

class Progress {
public:
    virtual ~Progress();
    virtual void setValue(qint64 value) = 0;
    virtual bool wasCanceled() const = 0;
    // The part of the task that can no longer be cancelled has begun: the
    // dialog says so with `label` and offers no cancel any more.
    virtual void setFinishing(const QString& label) = 0;
};

// What the print preview shows: the job's title (the printer's document
// name too).
struct PrintRequest {
    QString title;
};

// Pages to print: set up on the printer (paper and margins) before the
// preview shows, then painted, for the preview and again for the printer
// the person chose. paint() returns false when it stopped (the person
// cancelled it); a print stopped so is abandoned, not sent.
class PrintJob {
public:
    virtual ~PrintJob();
    virtual void setUp(QPagedPaintDevice& device) = 0;
    virtual bool paint(QPagedPaintDevice& device) = 0;
};

// Everything that waits for the person in front of the screen or reaches
// outside the program goes through this interface, so that tests can answer
// dialogs from a script and see what would have been shown.
class Person {
public:
    virtual ~Person();

    // A modal message box with a single OK button.
    virtual void message(const QString& text) = 0;
    // A modal question; the action button is the default, Escape cancels.
    virtual Answer confirm(const ConfirmRequest& request) = 0;
    // A modal question before changes the user has not saved are thrown
    // away. Unlike confirm(), the cancel button is the default, so that
    // Return keeps the changes; Escape cancels too.
    virtual Answer confirmDiscard(const ConfirmRequest& request) = 0;
    // The open-file dialog for the named file type; empty when cancelled.
    virtual QString chooseFile(const QString& fileType) = 0;
    // The open-file dialog with a title and filters of its own; by default
    // the plain one for the request's file type.
    virtual QString chooseFileToOpen(const OpenFileRequest& request);
    // The save-file dialog, offering a file name; empty when cancelled.
    virtual QString chooseSaveFile(const QString& suggestedName) = 0;
    // A modal question with several answers; returns the index of the
    // answer in the request's captions, or kChoiceCancelled for its cancel
    // button (Escape as said at ChoiceRequest).
    virtual int choose(const ChoiceRequest& request) = 0;
    // A progress dialog for a task that begins now.
    virtual std::unique_ptr<Progress> startProgress(const ProgressRequest& request) = 0;
    // The print preview, from which the print dialog is opened; Action when
    // the pages went to a printer, Cancel when the person closed either
    // dialog or stopped the painting.
    virtual Answer print(const PrintRequest& request, PrintJob& job) = 0;
    virtual void beep() = 0;
    virtual void openUrl(const QUrl& url) = 0;
    // Ends the program's event loop with the given status.
    virtual void quit(int exitCode) = 0;
};

// Held by a person while a question of theirs is open and unanswered. A
// modal box runs a nested event loop, in which requests from outside (a
// look-up handed over by a later start) still arrive: while a question is
// open they wait, so that what the question is about does not change under
// it.
class QuestionOpen {
public:
    QuestionOpen();
    ~QuestionOpen();
    QuestionOpen(const QuestionOpen&) = delete;
    QuestionOpen& operator=(const QuestionOpen&) = delete;
};
// Whether a question of the person's is open now.
bool questionOpen();

// The person currently installed; the Qt one unless a test installed another.
Person& person();
// Installs a new person and returns the previous one.
std::unique_ptr<Person> setPerson(std::unique_ptr<Person> person);

} // namespace platform
