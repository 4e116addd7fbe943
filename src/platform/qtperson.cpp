#include "qtperson.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>

namespace platform {

void QtPerson::message(const QString& text) {
    const QuestionOpen open;
    QMessageBox box;
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

Answer QtPerson::confirm(const ConfirmRequest& request) {
    const QuestionOpen open;
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
    QPushButton* cancel = box.addButton(request.cancelCaption, QMessageBox::RejectRole);
    QPushButton* action = box.addButton(request.actionCaption, QMessageBox::AcceptRole);
    box.setDefaultButton(action);
    box.setEscapeButton(cancel);
    box.exec();
    // Which button, not its text: desktops may add keyboard accelerators to
    // button texts ("&Delete"), which must not turn a confirmation into a
    // cancel.
    return box.clickedButton() == action ? Answer::Action : Answer::Cancel;
}

Answer QtPerson::confirmDiscard(const ConfirmRequest& request) {
    const QuestionOpen open;
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(QMessageBox::Warning);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
    QPushButton* discard = box.addButton(request.actionCaption, QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(request.cancelCaption, QMessageBox::RejectRole);
    // Return keeps what was typed; only a deliberate choice throws it away.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == discard ? Answer::Action : Answer::Cancel;
}

QString QtPerson::chooseFile(const QString& fileType) {
    const QuestionOpen open;
    // The type "any" stands for files of every kind: no filter.
    Q_UNUSED(fileType);
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(), QString());
}

QString QtPerson::chooseFileToOpen(const OpenFileRequest& request) {
    const QuestionOpen open;
    return QFileDialog::getOpenFileName(nullptr, request.title, QString(),
                                        request.filters.join(QStringLiteral(";;")));
}

QString QtPerson::chooseSaveFile(const QString& suggestedName) {
    const QuestionOpen open;
    return QFileDialog::getSaveFileName(nullptr, QString(), suggestedName, QString());
}

int QtPerson::choose(const ChoiceRequest& request) {
    const QuestionOpen open;
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);
    QList<QPushButton*> buttons;
    for (const QString& caption : request.captions)
        buttons << box.addButton(caption, QMessageBox::AcceptRole);
    QPushButton* cancel = request.cancelCaption.isEmpty()
                              ? nullptr
                              : box.addButton(request.cancelCaption, QMessageBox::RejectRole);
    if (!buttons.isEmpty())
        box.setDefaultButton(buttons.first());
    if (cancel)
        box.setEscapeButton(cancel);
    else if (!buttons.isEmpty())
        box.setEscapeButton(buttons.last());
    box.exec();
    // By which button, not its text: a desktop may add access keys to the
    // buttons' texts.
    const qsizetype index = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    if (index >= 0)
        return int(index);
    if (cancel || request.captions.isEmpty())
        return kChoiceCancelled;
    return int(request.captions.size() - 1);
}

namespace {

// Qt's progress dialog shows itself once the task has run half a second and
// looks likely to go on; the values are scaled into its int range.
class QtProgress final : public Progress {
public:
    explicit QtProgress(const ProgressRequest& request)
        : m_dialog(request.label, request.cancelCaption, 0, kSteps),
          m_maximum(std::max<qint64>(request.maximum, 1)) {
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }
    void setValue(qint64 value) override {
        const int step = int(std::clamp<qint64>(value, 0, m_maximum) * kSteps / m_maximum);
        if (step != m_dialog.value())
            m_dialog.setValue(step);
    }
    bool wasCanceled() const override { return m_dialog.wasCanceled(); }
    void setFinishing(const QString& label) override {
        m_dialog.setLabelText(label);
        // A cancel pressed now would be ignored: take the button away.
        m_dialog.setCancelButton(nullptr);
        // Drawn now, before the work that keeps the event loop waiting.
        m_dialog.repaint();
    }

private:
    static constexpr int kSteps = 1000;
    QProgressDialog m_dialog;
    qint64 m_maximum;
};

} // namespace

std::unique_ptr<Progress> QtPerson::startProgress(const ProgressRequest& request) {
    return std::make_unique<QtProgress>(request);
}

Answer QtPerson::print(const PrintRequest& request, PrintJob& job) {
    const QuestionOpen open;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(request.title);
    job.setUp(printer);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowModality(Qt::ApplicationModal);
    preview.setWindowTitle(request.title);
    // The preview paints on its own preview printer; its print button opens
    // the print dialog and paints once more on the printer chosen there.
    bool stopped = false;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&job, &stopped](QPrinter* target) {
                         if (!job.paint(*target)) {
                             stopped = true;
                             target->abort();
                         }
                     });
    const bool printed = preview.exec() == QDialog::Accepted;
    return printed && !stopped ? Answer::Action : Answer::Cancel;
}

void QtPerson::beep() {
    QApplication::beep();
}

void QtPerson::openUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

void QtPerson::quit(int exitCode) {
    QCoreApplication::exit(exitCode);
}

} // namespace platform
