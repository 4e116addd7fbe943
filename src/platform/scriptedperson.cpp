#include "scriptedperson.h"

namespace platform {

void ScriptedPerson::message(const QString& text) {
    log << QStringLiteral("message:") + text;
    if (onMessage)
        onMessage(text);
}

QString ScriptedPerson::confirm(const ConfirmRequest& request) {
    log << QStringLiteral("confirm:") + request.message;
    confirmations << request;
    return confirmAnswers.isEmpty() ? request.cancelCaption : confirmAnswers.dequeue();
}

QString ScriptedPerson::confirmDiscard(const ConfirmRequest& request) {
    log << QStringLiteral("confirmDiscard:") + request.message;
    confirmations << request;
    return confirmAnswers.isEmpty() ? request.cancelCaption : confirmAnswers.dequeue();
}

QString ScriptedPerson::chooseFile(const QString& fileType) {
    log << QStringLiteral("chooseFile:") + fileType;
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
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
    m_person = scripted.get();
    m_previous = setPerson(std::move(scripted));
}

ScriptedPersonGuard::~ScriptedPersonGuard() {
    setPerson(std::move(m_previous));
}

} // namespace platform
