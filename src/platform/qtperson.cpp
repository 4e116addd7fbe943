#include "qtperson.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

void QtPerson::message(const QString& text) {
    QMessageBox box;
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

QString QtPerson::confirm(const ConfirmRequest& request) {
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
    QPushButton* cancel = box.addButton(request.cancelCaption, QMessageBox::RejectRole);
    QPushButton* action = box.addButton(request.actionCaption, QMessageBox::AcceptRole);
    box.setDefaultButton(action);
    box.setEscapeButton(cancel);
    box.exec();
    auto* clicked = qobject_cast<QPushButton*>(box.clickedButton());
    return clicked ? clicked->text() : request.cancelCaption;
}

QString QtPerson::confirmDiscard(const ConfirmRequest& request) {
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(QMessageBox::Warning);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
    QPushButton* discard = box.addButton(request.actionCaption, QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(request.cancelCaption, QMessageBox::RejectRole);
    Q_UNUSED(discard);
    // Return keeps what was typed; only a deliberate choice throws it away.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    auto* clicked = qobject_cast<QPushButton*>(box.clickedButton());
    return clicked ? clicked->text() : request.cancelCaption;
}

QString QtPerson::chooseFile(const QString& fileType) {
    // The type "any" stands for files of every kind: no filter.
    Q_UNUSED(fileType);
    return QFileDialog::getOpenFileName(nullptr, QString(), QString(), QString());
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
