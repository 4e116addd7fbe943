#pragma once

#include "person.h"

namespace platform {

// The real person in front: native message boxes, file dialog, beep,
// desktop URL opener and the application's event loop.
class QtPerson final : public Person {
public:
    void message(const QString& text) override;
    Answer confirm(const ConfirmRequest& request) override;
    Answer confirmDiscard(const ConfirmRequest& request) override;
    QString chooseFile(const QString& fileType) override;
    QString chooseFileToOpen(const OpenFileRequest& request) override;
    QString chooseSaveFile(const QString& suggestedName) override;
    int choose(const ChoiceRequest& request) override;
    std::unique_ptr<Progress> startProgress(const ProgressRequest& request) override;
    Answer print(const PrintRequest& request, PrintJob& job) override;
    void beep() override;
    void openUrl(const QUrl& url) override;
    void quit(int exitCode) override;
};

} // namespace platform
