// The real dialogs behind the person: the delete confirmation decides by the
// button clicked, whatever text the desktop made of its caption.

#include "modalrun.h"
#include "qtperson.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Drives the real message boxes and file dialog that platform::QtPerson opens, from inside their
// own modal loops. Each check passes testsupport::runModal a call that blocks on a dialog, plus a
// step that finds the active modal widget, reads or changes it and then clicks or rejects. The
// steps only record into locals captured by reference, and the assertions follow once runModal has
// returned. That order matters because QVERIFY and QCOMPARE return from the enclosing function,
// which inside a step would be the lambda and not the test.
class TestQtPerson : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this first, then runs the function of the same name without _data once per
    // row. The column names and types must match the QFETCH lines there.
    void confirmationAnswersWithTheClickedButton_data() {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<platform::Answer>("expected");
        QTest::newRow("delete") << "Delete"
                                << "Delete" << platform::Answer::Action;
        QTest::newRow("delete with an accelerator") << "Delete"
                                                    << "&Delete" << platform::Answer::Action;
        QTest::newRow("cancel with an accelerator") << "Cancel"
                                                    << "C&ancel" << platform::Answer::Cancel;
        // Both buttons read "Cancel" by the time of the click, so an answer worked out from the
        // caption could not tell them apart. Action is still expected.
        QTest::newRow("delete relabelled as the cancel caption")
            << "Delete"
            << "Cancel" << platform::Answer::Action;
    }
    void confirmationAnswersWithTheClickedButton() {
        QFETCH(QString, clicked);
        QFETCH(QString, shownText);
        QFETCH(platform::Answer, expected);
        platform::ConfirmRequest request;
        request.message = QStringLiteral("Are you sure?");
        request.explanation = QStringLiteral("This action cannot be undone.");
        request.actionCaption = QStringLiteral("Delete");
        request.cancelCaption = QStringLiteral("Cancel");
        platform::QtPerson person;
        // Starts as Cancel, so the rows expecting Action fail if confirm never assigns an answer.
        // The Cancel row would match regardless, and relies on found to show that a click took
        // place.
        platform::Answer answer = platform::Answer::Cancel;
        bool found = false;
        const testsupport::ModalResult result = testsupport::runModal(
            [&] { answer = person.confirm(request); },
            {{100, [&] {
                  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                  if (!box)
                      return;
                  for (QAbstractButton* button : box->buttons()) {
                      // Matches the caption exactly as requested, before the relabelling below.
                      // Returning after the click keeps the loop from pressing a second button.
                      if (button->text() == clicked) {
                          // As a desktop theme adding accelerators would.
                          button->setText(shownText);
                          found = true;
                          button->click();
                          return;
                      }
                  }
              }}});
        QVERIFY(found);
        QVERIFY(!result.closedByGuard);
        QCOMPARE(answer, expected);
    }

    // The open dialog shows its title and filters, the first chosen; while
    // it is up, a question is open. The choice offered below a question
    // opens as the box's details.
    void dialogsShowWhatTheyAreAskedTo() {
        platform::QtPerson person;
        platform::OpenFileRequest request;
        request.fileType = QStringLiteral("any");
        request.title = QStringLiteral("Open a program");
        request.filters = {QStringLiteral("RoboBASIC programs (*.bas)"),
                           QStringLiteral("All files (*)")};
        QString title;
        QStringList filters;
        QString selected;
        bool open = false;
        // A non-empty start value, so the final comparison with an empty string shows that the
        // rejected dialog really returned one.
        QString chosen = QStringLiteral("unset");
        testsupport::ModalResult result = testsupport::runModal(
            [&] { chosen = person.chooseFileToOpen(request); },
            {{100, [&] {
                  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                  if (!dialog)
                      return;
                  title = dialog->windowTitle();
                  filters = dialog->nameFilters();
                  selected = dialog->selectedNameFilter();
                  // Sampled before reject, while the dialog is still up; the checks below want
                  // true here and false after the return.
                  open = platform::questionOpen();
                  dialog->reject();
              }}});
        QVERIFY(!result.closedByGuard);
        QCOMPARE(title, request.title);
        QCOMPARE(filters, request.filters);
        QCOMPARE(selected, request.filters.first());
        QVERIFY(open);
        QVERIFY(!platform::questionOpen());
        QCOMPARE(chosen, QString());

        platform::ChoiceRequest choice;
        choice.message = QStringLiteral("A newer reference");
        choice.captions = {QStringLiteral("Apply"), QStringLiteral("Later")};
        choice.details = QStringLiteral("Added:\n  DELAY");
        QString details;
        // The choice returned is ignored, as only the details text is under test. If no box is
        // found, details stays empty and the last comparison fails.
        result = testsupport::runModal([&] { person.choose(choice); },
                                       {{100, [&] {
                                             auto* box = qobject_cast<QMessageBox*>(
                                                 QApplication::activeModalWidget());
                                             if (!box)
                                                 return;
                                             details = box->detailedText();
                                             box->buttons().first()->click();
                                         }}});
        QVERIFY(!result.closedByGuard);
        QCOMPARE(details, choice.details);
    }
};

// Supplies main with the application object that widgets need. The moc include follows because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestQtPerson)
#include "test_qtperson.moc"
