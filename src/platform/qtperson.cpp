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
    // Which button, not its text: desktops may add keyboard accelerators to
    // button texts ("&Delete"), which must not turn a confirmation into a
    // cancel.
    return box.clickedButton() == action ? request.actionCaption : request.cancelCaption;
}

QString QtPerson::choose(const ChoiceRequest& request) {
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
    QList<QPushButton*> buttons;
    for (const QString& caption : request.captions)
        buttons << box.addButton(caption, QMessageBox::ActionRole);
    if (!buttons.isEmpty()) {
        box.setDefaultButton(buttons.first());
        box.setEscapeButton(buttons.last());
    }
    box.exec();
    // By position: a desktop may add access keys to the buttons' texts.
    const qsizetype index = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    if (index >= 0)
        return request.captions[index];
    return request.captions.isEmpty() ? QString() : request.captions.last();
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
