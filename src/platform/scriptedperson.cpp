/*
 * Plays the person at the screen without opening a dialog. A question first leaves its line in the
 * log, then runs the script's hooks, and last takes its answer from a queue, so a hook can check
 * the log or still queue the answer to the very question it runs in. Progress objects report back
 * into the same ScriptedPerson, which must outlive them. The guard at the end swaps such a person
 * in and out through setPerson().
 */
#include "scriptedperson.h"

namespace platform {

namespace {

// A question as it stands on screen: open while the script's hook runs.
void whileOpen(const std::function<void()>& hook) {
    const QuestionOpen open;
    if (hook)
        hook();
}

} // namespace

void ScriptedPerson::message(const QString& text) {
    log << QStringLiteral("message:") + text;
    const QuestionOpen open;
    if (onMessage)
        onMessage(text);
    if (onQuestion)
        onQuestion();
}

Answer ScriptedPerson::confirm(const ConfirmRequest& request) {
    log << QStringLiteral("confirm:") + request.message;
    confirmations << request;
    whileOpen(onQuestion);
    return confirmAnswers.isEmpty() ? Answer::Cancel : confirmAnswers.dequeue();
}

Answer ScriptedPerson::confirmDiscard(const ConfirmRequest& request) {
    log << QStringLiteral("confirmDiscard:") + request.message;
    confirmations << request;
    whileOpen(onQuestion);
    return confirmAnswers.isEmpty() ? Answer::Cancel : confirmAnswers.dequeue();
}

QString ScriptedPerson::chooseFile(const QString& fileType) {
    log << QStringLiteral("chooseFile:") + fileType;
    whileOpen(onQuestion);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString ScriptedPerson::chooseFileToOpen(const OpenFileRequest& request) {
    openRequests << request;
    return chooseFile(request.fileType);
}

QString ScriptedPerson::chooseSaveFile(const QString& suggestedName) {
    log << QStringLiteral("chooseSaveFile:") + suggestedName;
    whileOpen(onQuestion);
    return saveFileAnswers.isEmpty() ? QString() : saveFileAnswers.dequeue();
}

int ScriptedPerson::choose(const ChoiceRequest& request) {
    log << QStringLiteral("choose:") + request.message;
    choices << request;
    whileOpen(onQuestion);
    if (!choiceAnswers.isEmpty())
        return choiceAnswers.dequeue();
    // Without a cancel button the last caption answers: three captions and no cancel caption give
    // 2. With no captions there is no index to give, so the answer is kChoiceCancelled.
    if (!request.cancelCaption.isEmpty() || request.captions.isEmpty())
        return kChoiceCancelled;
    return int(request.captions.size() - 1);
}

namespace {

class ScriptedProgress final : public Progress {
public:
    explicit ScriptedProgress(ScriptedPerson& person) : m_person(person) {
        ++m_person.openProgresses;
    }
    ~ScriptedProgress() override { --m_person.openProgresses; }
    // A copy would lower openProgresses on its destruction without ever having raised it.
    ScriptedProgress(const ScriptedProgress&) = delete;
    ScriptedProgress& operator=(const ScriptedProgress&) = delete;
    void setValue(qint64 value) override {
        m_person.progressValues << value;
        // Once set, the cancel holds even if a later value is smaller: with cancelProgressAt at 5,
        // the values 4, 5, 3 leave it false, true, true.
        if (m_person.cancelProgressAt >= 0 && value >= m_person.cancelProgressAt)
            m_canceled = true;
    }
    bool wasCanceled() const override { return m_canceled; }
    void setFinishing(const QString& label) override {
        m_person.log << QStringLiteral("progress-finishing:") + label;
    }

private:
    ScriptedPerson& m_person;
    bool m_canceled = false;
};

} // namespace

Answer ScriptedPerson::print(const PrintRequest& request, PrintJob& job) {
    log << QStringLiteral("print:") + request.title;
    prints << request;
    // Runs before whileOpen(), so the QuestionOpen made there does not exist yet while the job is
    // painted.
    if (onPrint)
        onPrint(job);
    whileOpen(onQuestion);
    return printAnswers.isEmpty() ? Answer::Cancel : printAnswers.dequeue();
}

std::unique_ptr<Progress> ScriptedPerson::startProgress(const ProgressRequest& request) {
    log << QStringLiteral("progress:") + request.label;
    progresses << request;
    return std::make_unique<ScriptedProgress>(*this);
}

void ScriptedPerson::beep() {
    log << QStringLiteral("beep");
}

void ScriptedPerson::openUrl(const QUrl& url) {
    log << QStringLiteral("openUrl:") + url.toString();
}

void ScriptedPerson::quit(int exitCode) {
    log << QStringLiteral("quit:%1").arg(exitCode);
    ++quitCount;
    lastExitCode = exitCode;
}

ScriptedPersonGuard::ScriptedPersonGuard() {
    auto scripted = std::make_unique<ScriptedPerson>();
    // Taken before the move, which leaves scripted empty.
    m_person = scripted.get();
    m_previous = setPerson(std::move(scripted));
}

// Guards that overlap must end in the reverse order of their making, since each puts back the
// person it found.
ScriptedPersonGuard::~ScriptedPersonGuard() {
    setPerson(std::move(m_previous));
}

} // namespace platform
