// The real dialogs behind the person: the delete confirmation decides by the
// button clicked, whatever text the desktop made of its caption.

#include "modalrun.h"
#include "qtperson.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// Runs one real confirmation dialog per data row. While confirm() blocks, a scheduled step finds
// the open message box, picks a button by the caption the request gave it, changes what that
// button shows and clicks it. The answer that comes back is then compared with the one belonging
// to the button, not to its text.
class TestQtPerson : public QObject {
    Q_OBJECT

private slots:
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
        // Both buttons read "Cancel" when the click comes, so an answer derived from the text
        // would be Cancel; only the button's identity gives Action.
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
        // Cancel is also what the cancel row expects, so that row needs `found` to prove that a
        // button was really clicked.
        platform::Answer answer = platform::Answer::Cancel;
        bool found = false;
        const testsupport::ModalResult result = testsupport::runModal(
            [&] { answer = person.confirm(request); },
            {{100, [&] {
                  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                  // Without a message box the step gives up and `found` stays false, which fails
                  // the test below.
                  if (!box)
                      return;
                  for (QAbstractButton* button : box->buttons()) {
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
};

QTEST_MAIN(TestQtPerson)
#include "test_qtperson.moc"
