#pragma once

#include <QString>
#include <QUrl>

#include <memory>

namespace platform {

// What the delete confirmation shows: a message, a smaller explanation below
// it, and the captions of the action (default) button and the cancel button.
struct ConfirmRequest {
    QString message;
    QString explanation;
    QString actionCaption;
    QString cancelCaption;
};

// Everything that waits for the person in front of the screen or reaches
// outside the program goes through this interface, so that tests can answer
// dialogs from a script and see what would have been shown.
class Person {
public:
    virtual ~Person();

    // A modal message box with a single OK button.
    virtual void message(const QString& text) = 0;
    // A modal question; returns the caption of the button that dismissed it
    // (the cancel caption for Escape).
    virtual QString confirm(const ConfirmRequest& request) = 0;
    // A modal question before changes the user has not saved are thrown
    // away; returns the caption of the button that dismissed it. Unlike
    // confirm(), the cancel button is the default, so that Return keeps the
    // changes (the cancel caption for Escape too).
    virtual QString confirmDiscard(const ConfirmRequest& request) = 0;
    // The open-file dialog for the named file type; empty when cancelled.
    virtual QString chooseFile(const QString& fileType) = 0;
    virtual void beep() = 0;
    virtual void openUrl(const QUrl& url) = 0;
    // Ends the program's event loop with the given status.
    virtual void quit(int exitCode) = 0;
};

// The person currently installed; the Qt one unless a test installed another.
Person& person();
// Installs a new person and returns the previous one.
std::unique_ptr<Person> setPerson(std::unique_ptr<Person> person);

} // namespace platform
