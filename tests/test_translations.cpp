// The program's languages: the translation files are complete and cover
// every text of the sources, the language follows the desktop unless the
// user chose one, and a started program speaks one language throughout:
// its windows, menus, messages, Qt's own buttons and the reference the first
// run copies. The same program runs three times, under a C, an English and
// a Japanese desktop (see CMakeLists.txt), and checks what each must show.
#include "app.h"
#include "checkedcall.h"
#include "language.h"
#include "menubar1.h"
#include "rbcmdrfcwin.h"
#include "rbdb.h"
#include "referenceupdatecheck.h"
#include "scriptedperson.h"
#include "testsupport.h"
#include "windowcontrols.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QXmlStreamReader>

namespace {

const QString kTranslations = QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/translations");
const QStringList kTsFiles = {QStringLiteral("tamsareferences_ja.ts"),
                              QStringLiteral("tamsareferences_en.ts")};

struct Message {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

QList<Message> readTs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            message = {context, {}, {}, {}};
        } else if (xml.name() == u"source") {
            message.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            message.type = xml.attributes().value(QStringLiteral("type")).toString();
            message.translation = xml.readElementText();
            messages << message;
        }
    }
    return xml.hasError() ? QList<Message>() : messages;
}

QSet<QString> placeholders(const QString& text) {
    QSet<QString> found;
    static const QRegularExpression placeholder(QStringLiteral("%[0-9n]"));
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(text))
        found << match.captured();
    return found;
}

bool hasJapanese(const QString& text) {
    static const QRegularExpression japanese(QStringLiteral(
        "[\\p{Han}\\p{Hiragana}\\p{Katakana}\\x{3000}-\\x{303F}\\x{FF01}-\\x{FF60}]"));
    return text.contains(japanese);
}

// An English word left in a text meant to be Japanese: three Latin letters
// in a row once the names that stay as they are in any language are taken
// out.
bool hasEnglishWord(QString text) {
    static const QRegularExpression names(QStringLiteral(
        "RoboBASIC|TamsaReferences|tamsareferences|MR-C[0-9]+|PDF|UTF-(8|16)|Shift_JIS|CP949|"
        "English|"
        "ROBOBASIC_COMMAND|tamsa@example\\.com|https://example\\.com/|Belvane Utilities"));
    text.remove(names);
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    return text.contains(word);
}

// Every text the window and its menus show a person: titles, captions, the
// items of the popups, the list's heading, tooltips.
QStringList shownTexts(QWidget* window, QMenuBar* menuBar) {
    QStringList texts{window->windowTitle()};
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts << button->text();
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            texts << box->title();
        if (auto* popup = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < popup->count(); ++i)
                texts << popup->itemText(i);
        }
        if (auto* list = qobject_cast<QTreeView*>(widget)) {
            if (list->model())
                texts << list->model()->headerData(0, Qt::Horizontal).toString();
        }
        texts << widget->toolTip();
    }
    QList<QMenu*> menus;
    for (QAction* action : menuBar->actions()) {
        if (action->menu())
            menus << action->menu();
    }
    while (!menus.isEmpty()) {
        QMenu* menu = menus.takeFirst();
        texts << menu->title();
        for (QAction* action : menu->actions()) {
            texts << action->text() << action->toolTip();
            if (action->menu())
                menus << action->menu();
        }
    }
    texts.removeAll(QString());
    return texts;
}

// The shipped templates of both languages in the test home's resource folder.
void provideTemplates(const testsupport::TempHome& home) {
    QDir().mkpath(home.resources());
    for (const QString& name : {RbDB::kTemplateFileName, RbDB::kEnglishTemplateFileName}) {
        QVERIFY(QFile::copy(QStringLiteral(TAMSA_BUILD_RESOURCES) + u'/' + name,
                            QDir(home.resources()).filePath(name)));
    }
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT

    // The language this run's desktop asks for ("" under the C locale).
    QString language() const { return platform::language::installed(); }

private slots:
    void cleanup() {
        delete RbCmdRfcWin::existing();
        RbDB::gRbDB.reset();
    }

    void theDesktopPicksTheLanguage() {
        QCOMPARE(language(), QString::fromLocal8Bit(qgetenv("TAMSA_EXPECTED_LANGUAGE")));
    }

    void choiceAndDesktopGiveTheLanguage_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("desktop");
        QTest::addColumn<QString>("expected");
        using platform::language::Choice;
        const int desktop = int(Choice::Desktop);
        QTest::newRow("Japanese desktop") << desktop << QStringList{"ja-JP", "ja"} << "ja";
        QTest::newRow("English desktop") << desktop << QStringList{"en-GB", "en"} << "en";
        QTest::newRow("underscore form") << desktop << QStringList{"ja_JP"} << "ja";
        QTest::newRow("first with a translation")
            << desktop << QStringList{"de-DE", "de", "en-US"} << "en";
        QTest::newRow("C locale") << desktop << QStringList{"C"} << "";
        QTest::newRow("POSIX locale") << desktop << QStringList{"POSIX"} << "";
        QTest::newRow("another language") << desktop << QStringList{"fr-FR", "fr"} << "";
        QTest::newRow("nothing known") << desktop << QStringList{} << "";
        QTest::newRow("Japanese chosen on an English desktop")
            << int(Choice::Japanese) << QStringList{"en-US"} << "ja";
        QTest::newRow("English chosen on a C desktop")
            << int(Choice::English) << QStringList{"C"} << "en";
    }
    void choiceAndDesktopGiveTheLanguage() {
        QFETCH(int, choice);
        QFETCH(QStringList, desktop);
        QFETCH(QString, expected);
        QCOMPARE(platform::language::resolve(platform::language::Choice(choice), desktop),
                 expected);
    }

    // Every message of both files is translated and finished, keeps its
    // placeholders and its line structure; the Japanese file holds no
    // English sentence and the English file no Japanese.
    void translationsAreComplete() {
        for (const QString& name : kTsFiles) {
            const QList<Message> messages = readTs(QDir(kTranslations).filePath(name));
            QVERIFY2(!messages.isEmpty(), qPrintable(name));
            const bool english = name.contains(u"_en");
            for (const Message& message : messages) {
                const QString where = name + QStringLiteral(": ") + message.context +
                                      QStringLiteral(": ") + message.source;
                QVERIFY2(message.type.isEmpty(),
                         qPrintable(message.type + QStringLiteral(" ") + where));
                QVERIFY2(!message.translation.isEmpty(),
                         qPrintable(QStringLiteral("empty ") + where));
                QVERIFY2(placeholders(message.translation) == placeholders(message.source),
                         qPrintable(QStringLiteral("placeholders differ ") + where));
                QVERIFY2(message.translation.count(u'\n') == message.source.count(u'\n'),
                         qPrintable(QStringLiteral("line ends differ ") + where));
                if (english) {
                    QVERIFY2(!hasJapanese(message.translation) || message.translation == u"日本語",
                             qPrintable(QStringLiteral("Japanese left ") + where));
                } else {
                    // A text written in English comes out in Japanese (code
                    // words such as MOTOR or <COMMAND> may stay in it).
                    QVERIFY2(hasJapanese(message.translation) || !hasEnglishWord(message.source),
                             qPrintable(QStringLiteral("English left ") + where));
                }
            }
        }
    }

    // lupdate over the sources finds no text the files lack: a text added to
    // the program without its translations fails here.
    void everyTextOfTheSourcesHasItsTranslations() {
        if (!language().isEmpty())
            QSKIP("checked once, in the run under the C locale");
        QTemporaryDir dir;
        const QString scanned = dir.filePath(QStringLiteral("scanned_ja.ts"));
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(TAMSA_LUPDATE),
                      {QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral(TAMSA_SOURCE_DIR) + QStringLiteral("/src"),
                       QStringLiteral("-ts"), scanned});
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAll().constData());
        QSet<QString> known;
        for (const QString& name : kTsFiles) {
            QSet<QString> inFile;
            for (const Message& message : readTs(QDir(kTranslations).filePath(name)))
                inFile << message.context + u'\x1f' + message.source;
            if (known.isEmpty())
                known = inFile;
            // Both files hold the same texts.
            QCOMPARE(inFile, known);
        }
        QStringList missing;
        for (const Message& message : readTs(scanned)) {
            if (!known.contains(message.context + u'\x1f' + message.source))
                missing << message.context + QStringLiteral(": ") + message.source;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in the translations (run the "
                                                              "translations-update target):\n") +
                                               missing.join(u'\n')));
    }

    // The first run copies the reference of the program's language and the
    // window shows it; every caption, popup item, heading and menu item is
    // in that language. Under the C locale the texts are the ones written.
    void theWindowSpeaksTheLanguage() {
        testsupport::TempHome home;
        TAMSA_CHECKED(provideTemplates(home));
        platform::ScriptedPersonGuard person;
        App::instance()->Event_Open();
        RbCmdRfcWin* window = RbCmdRfcWin::existing();
        QVERIFY(window);

        // The copied reference: the English one only under English.
        const QString explanation = ExplanationEF(window)->toPlainText();
        QVERIFY(!explanation.isEmpty());
        QCOMPARE(hasJapanese(explanation.section(u'\n', 0, 0)), language() != u"en");

        const QStringList texts = shownTexts(window, App::instance()->menuBar());
        QVERIFY(texts.size() > 40);
        for (const QString& text : texts) {
            if (language() == u"en")
                QVERIFY2(!hasJapanese(text) || text == u"日本語", qPrintable(text));
            else if (language() == u"ja")
                QVERIFY2(!hasEnglishWord(text), qPrintable(text));
        }
        if (language().isEmpty()) {
            // The texts as written: Japanese captions beside English labels.
            QCOMPARE(StaticText1(window)->text(), QStringLiteral("Name: "));
            QCOMPARE(DeleteCmd(window)->text(), QStringLiteral("削除"));
            QCOMPARE(PushButton1(window)->text(), QStringLiteral("Load"));
        }
    }

    // Messages speak it too: the delete confirmation (written in English)
    // and the request to save before loading (written in Japanese).
    void messagesSpeakTheLanguage() {
        testsupport::TempHome home;
        TAMSA_CHECKED(provideTemplates(home));
        platform::ScriptedPersonGuard person;
        App::instance()->Event_Open();
        RbCmdRfcWin* window = RbCmdRfcWin::existing();
        QVERIFY(window);
        person->log.clear();
        person->confirmAnswers.enqueue(platform::Answer::Cancel);
        EditCmd(window)->click();
        DeleteCmd(window)->click();
        window->menuHandlers().handle(QStringLiteral("FileImport"));
        QVERIFY2(person->log.size() == 2 && person->log.last().startsWith(u"message:"),
                 qPrintable(person->log.join(u'|')));
        for (const QString& said : std::as_const(person->log)) {
            const QString text = said.section(u':', 1);
            if (language() == u"en")
                QVERIFY2(!hasJapanese(text), qPrintable(said));
            else if (language() == u"ja")
                QVERIFY2(hasJapanese(text), qPrintable(said));
        }
        if (language().isEmpty())
            QVERIFY(person->log.first().startsWith(
                QStringLiteral("confirm:Are you sure you want to delete the selected ")));
    }

    // Qt's own texts (the standard buttons, the file dialog) come from Qt's
    // translations of the same language.
    void qtsOwnTextsSpeakTheLanguage() {
        QDialogButtonBox buttons(QDialogButtonBox::Cancel);
        const QString cancel = buttons.button(QDialogButtonBox::Cancel)->text();
        if (language() == u"ja") {
            if (!QFile::exists(QDir(platform::language::qtTranslationsFolder())
                                   .filePath(QStringLiteral("qtbase_ja.qm"))))
                QSKIP("Qt's translations are not installed");
            QVERIFY2(hasJapanese(cancel), qPrintable(cancel));
        } else {
            QVERIFY2(!hasJapanese(cancel), qPrintable(cancel));
        }
    }

    // The reference update knows which reference the first run copied: the
    // copy is current, and a changed entry of it is the user's, never
    // replaced by the other language's text.
    void theCopiedReferenceIsUpToDate() {
        testsupport::TempHome home;
        TAMSA_CHECKED(provideTemplates(home));
        platform::ScriptedPersonGuard person;
        App::instance()->Event_Open();
        QVERIFY(RbCmdRfcWin::existing());
        QCOMPARE(QSettings().value(ReferenceUpdate::kReferenceLanguageKey).toString(),
                 language() == u"en" ? QStringLiteral("en") : QString());
        QCOMPARE(QSettings().value(ReferenceUpdate::kTakenKey).toString(),
                 ReferenceUpdate::shippedVersion());
        person->log.clear();
        ReferenceUpdate::CheckForReferenceUpdate(RbDB::gRbDB.get(), true);
        QCOMPARE(person->log,
                 QStringList{QStringLiteral("message:") + ReferenceUpdate::upToDateText()});
    }

    // A database that is there is the user's: a start in the other language
    // opens it as it is and never copies the other reference over it.
    void anExistingDatabaseIsNeverSwapped() {
        testsupport::TempHome home;
        TAMSA_CHECKED(provideTemplates(home));
        const QString other =
            language() == u"en" ? RbDB::kTemplateFileName : RbDB::kEnglishTemplateFileName;
        QDir().mkpath(QFileInfo(home.databaseFile()).path());
        QVERIFY(QFile::copy(QDir(home.resources()).filePath(other), home.databaseFile()));
        const QByteArray before = testsupport::readAll(home.databaseFile());
        platform::ScriptedPersonGuard person;
        App::instance()->Event_Open();
        QVERIFY(RbCmdRfcWin::existing());
        delete RbCmdRfcWin::existing();
        RbDB::gRbDB.reset();
        QCOMPARE(testsupport::readAll(home.databaseFile()), before);
    }
};

int main(int argc, char** argv) {
    App app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_translations.moc"
