#pragma once

#include "person.h"

#include <QQueue>
#include <QStringList>

#include <functional>

namespace platform {

// A person for tests: records every call in order as a line of text
// ("beep", "message:<text>", "confirm:<message>", "chooseFile:<type>",
// "openUrl:<url>", "quit:<code>", "chooseSaveFile:<name>",
// "choose:<message>", "progress:<label>", "progress-finishing:<label>", "print:<title>") and
// answers from queues. An unscripted confirmation answers with its cancel button, an unscripted
// file choice with cancel.
class ScriptedPerson final : public Person {
public:
    void message(const QString& text) override;
    Answer confirm(const ConfirmRequest& request) override;
    // Logged as "confirmDiscard:<message>"; answers from confirmAnswers too,
    // so a script answers the questions in the order they come.
    Answer confirmDiscard(const ConfirmRequest& request) override;
    QString chooseFile(const QString& fileType) override;
    // Kept in openRequests, then logged and answered as chooseFile().
    QString chooseFileToOpen(const OpenFileRequest& request) override;
    QString chooseSaveFile(const QString& suggestedName) override;
    int choose(const ChoiceRequest& request) override;
    std::unique_ptr<Progress> startProgress(const ProgressRequest& request) override;
    // Runs onPrint, if set, with the job (where a test paints it), then
    // answers from printAnswers (Cancel when unscripted).
    Answer print(const PrintRequest& request, PrintJob& job) override;
    void beep() override;
    void openUrl(const QUrl& url) override;
    void quit(int exitCode) override;

    QStringList log;
    QList<ConfirmRequest> confirmations;
    QQueue<Answer> confirmAnswers;
    QQueue<QString> fileAnswers;
    QList<OpenFileRequest> openRequests;
    QQueue<QString> saveFileAnswers;
    QList<ChoiceRequest> choices;
    // An unscripted choice answers as Escape does.
    // The index of the answer among the request's captions, or
    // kChoiceCancelled.
    QQueue<int> choiceAnswers;
    QList<ProgressRequest> progresses;
    // The values handed to the progress dialogs, in order.
    QList<qint64> progressValues;
    // The person presses cancel once a progress dialog is handed this value
    // or a larger one (never while negative).
    qint64 cancelProgressAt = -1;
    // The progress dialogs on screen now: started and not yet closed.
    int openProgresses = 0;
    QList<PrintRequest> prints;
    QQueue<Answer> printAnswers;
    std::function<void(PrintJob&)> onPrint;
    // Runs inside message(), while the box would be on screen.
    std::function<void(const QString&)> onMessage;
    // Runs inside every question (message, confirmations, choices, file
    // dialogs, print), while it would be on screen and open.
    std::function<void()> onQuestion;
    int quitCount = 0;
    int lastExitCode = 0;
};

// Installs a scripted person for the lifetime of the guard and puts the
// previous one back afterwards.
class ScriptedPersonGuard {
public:
    ScriptedPersonGuard();
    ~ScriptedPersonGuard();
    ScriptedPersonGuard(const ScriptedPersonGuard&) = delete;
    ScriptedPersonGuard& operator=(const ScriptedPersonGuard&) = delete;
    ScriptedPerson* operator->() const { return m_person; }
    ScriptedPerson& operator*() const { return *m_person; }

private:
    ScriptedPerson* m_person;
    std::unique_ptr<Person> m_previous;
};

} // namespace platform
