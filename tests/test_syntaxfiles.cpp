/*
 * Checks the editor definition files against the reference texts and against two real programs.
 * One test gathers the command words from the reference texts and looks for each in every
 * definition file. The other two run kate-syntax-highlighter and Vim as child processes on the
 * same sample program and read back how they classified its tokens. All read the source tree
 * through the paths below and write only into temporary folders. A tool that is not installed
 * skips its test instead of failing it.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The syntax files the package installs for other editors: they know every
// word of the shipped reference, KSyntaxHighlighting reads its definition
// without a complaint and colours each kind of token, and Vim finds a
// RoboBASIC program, colours it and looks words up with the program.
namespace {

// The next two paths are built from this one. Globals of one source file are initialised from top
// to bottom, so it has to stay first.
const QString kSource = QStringLiteral(TAMSA_SOURCE_DIR);
const QString kEditors = kSource + QStringLiteral("/packaging/editors");
const QString kProgram = kSource + QStringLiteral("/tests/lsp/walk_ja.bas");

// A file that cannot be opened gives an empty string, the same as an empty file, so callers have
// to notice the lack of content themselves.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The command words of the shipped references' entry names: "ON...GOTO"
// gives ON and GOTO, "'$DEVICE" gives '$DEVICE. Topic pages ("MR-C2000 系と
// MR-C3000 系の違い") give their controller names, which are no words.
QSet<QString> referenceWords() {
    QSet<QString> words;
    static const QRegularExpression word(QStringLiteral("'?\\$?[A-Za-z][A-Za-z0-9_]*"));
    // The words of both languages go into one set, so a word named in only one of them is still
    // required of the editors.
    for (const char* file : {"robobasic_reference_jp.txt", "robobasic_reference_en.txt"}) {
        const QStringList lines =
            readText(kSource + QStringLiteral("/resources/") + QLatin1String(file)).split(u'\n');
        // Stopping one line early keeps lines[i + 1] in range when a marker is the last line.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].trimmed() != u"<COMMAND>")
                continue;
            const QString name = lines[i + 1].trimmed();
            // A topic ("Program structure") or a notation ("./bit"), not a
            // command word.
            if (name.contains(u' ') || name.startsWith(u'.'))
                continue;
            auto it = word.globalMatch(name);
            while (it.hasNext())
                words.insert(it.next().captured().toUpper());
        }
    }
    return words;
}

// Takes words from the whole text, the file format's own keywords included, so the set can only
// tell which words are absent. An apostrophe directly before a word becomes part of it: 'MOVE' in
// quotes gives "'MOVE", not "MOVE".
QSet<QString> wordsIn(const QString& text) {
    QSet<QString> words;
    static const QRegularExpression word(QStringLiteral("'?\\$?[A-Za-z][A-Za-z0-9_]*"));
    auto it = word.globalMatch(text);
    while (it.hasNext())
        words.insert(it.next().captured().toUpper());
    return words;
}

} // namespace

class TestSyntaxFiles : public QObject {
    Q_OBJECT

private slots:
    void everyWordOfTheReference_data();
    void everyWordOfTheReference();
    void kSyntaxHighlightingReadsIt();
    void vimFindsAndColoursAProgram();
};

void TestSyntaxFiles::everyWordOfTheReference_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("KSyntaxHighlighting") << u"ksyntaxhighlighting/robobasic.xml"_qs;
    QTest::newRow("Vim") << u"vim/syntax/robobasic.vim"_qs;
    QTest::newRow("Geany") << u"geany/filetypes.RoboBASIC.conf"_qs;
}

void TestSyntaxFiles::everyWordOfTheReference() {
    QFETCH(QString, file);
    const QSet<QString> reference = referenceWords();
    // Without this an unreadable reference would give an empty set, and the loop below would pass
    // with nothing compared.
    QVERIFY(reference.contains(u"MOVE"_qs) && reference.contains(u"G6A"_qs));
    QSet<QString> known = wordsIn(readText(kEditors + u'/' + file));
    // The directives are matched by a pattern ('$ and letters) in some.
    known.insert(u"'$DEVICE"_qs);
    known.insert(u"'$LIMIT"_qs);
    QStringList missing;
    for (const QString& word : reference) {
        if (!known.contains(word))
            missing << word;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
}

void TestSyntaxFiles::kSyntaxHighlightingReadsIt() {
    const QString highlighter =
        QStandardPaths::findExecutable(QStringLiteral("kate-syntax-highlighter"));
    if (highlighter.isEmpty())
        QSKIP("kate-syntax-highlighter (libkf5syntaxhighlighting-tools) is not installed; "
              "make test installs it");
    // Where KSyntaxHighlighting looks for a user's definitions.
    QTemporaryDir data;
    const QString syntax = data.filePath(QStringLiteral("org.kde.syntax-highlighting/syntax"));
    QVERIFY(QDir().mkpath(syntax));
    QVERIFY(QFile::copy(kEditors + QStringLiteral("/ksyntaxhighlighting/robobasic.xml"),
                        syntax + QStringLiteral("/robobasic.xml")));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the highlighter at the copy made above and away from any definitions in the home of
    // whoever runs the test.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
    process.setProcessEnvironment(environment);
    process.start(highlighter,
                  {QStringLiteral("--syntax"), QStringLiteral("RoboBASIC"),
                   QStringLiteral("--output-format"), QStringLiteral("ansi"),
                   QStringLiteral("--syntax-trace"), QStringLiteral("format"), kProgram});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(!err.contains(u"RoboBASIC", Qt::CaseInsensitive) && !err.contains(u"warning"),
             qPrintable(err));
    // The trace names the format under each token.
    QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Colour sequences such as ESC[31m are removed so that none can split a format name searched
    // for below.
    out.remove(QRegularExpression(QStringLiteral("\x1b\\[[0-9;]*[A-Za-z]")));
    for (const char* format :
         {"Directive", "Comment", "Label", "Command", "Control", "Group", "Number", "Type"})
        QVERIFY2(out.contains(QLatin1String(format)), format);
}

void TestSyntaxFiles::vimFindsAndColoursAProgram() {
    const QString vim = QStandardPaths::findExecutable(QStringLiteral("vim"));
    if (vim.isEmpty())
        QSKIP("Vim is not installed");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // Line 15 is "\tMOVE G6A, ...", line 8 "メイン:".
    const QString script =
        QStringLiteral(
            "set nocompatible\n"
            "let &rtp = '%1/vim,' . &rtp\n"
            "filetype plugin on\n"
            "syntax on\n"
            "edit %2\n"
            "call writefile([&filetype, &keywordprg, synIDattr(synID(15, 2, 1), 'name'),"
            " synIDattr(synID(15, 7, 1), 'name'), synIDattr(synID(8, 1, 1), 'name'),"
            " synIDattr(synID(1, 1, 1), 'name'), synIDattr(synID(2, 3, 1), 'name')], '%3')\n"
            "qa!\n")
            .arg(kEditors, kProgram, out);
    const QString scriptFile = dir.filePath(QStringLiteral("check.vim"));
    QFile file(scriptFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script.toUtf8());
    // Closing flushes the script to disk before Vim reads it.
    file.close();
    QProcess process;
    // With -es Vim takes commands from standard input, so an empty one keeps it from waiting there
    // if the script stops before qa!.
    process.setStandardInputFile(QProcess::nullDevice());
    // -u NONE keeps personal settings out, which is why the script sets the runtime path and
    // switches on file types and syntax itself before it opens the program.
    process.start(vim, {QStringLiteral("-u"), QStringLiteral("NONE"), QStringLiteral("-N"),
                        QStringLiteral("-es"), QStringLiteral("-S"), scriptFile});
    QVERIFY(process.waitForFinished(60000));
    // If Vim never wrote the file, the list is empty and the comparison fails. An empty finding is
    // dropped and shortens the list, which fails too.
    QCOMPARE(readText(out).split(u'\n', Qt::SkipEmptyParts),
             (QStringList{u"robobasic"_qs, u":TamsaLookup"_qs, u"robobasicCommand"_qs,
                          u"robobasicGroup"_qs, u"robobasicLabel"_qs, u"robobasicDirective"_qs,
                          u"robobasicComment"_qs}));
}

QTEST_GUILESS_MAIN(TestSyntaxFiles)
#include "test_syntaxfiles.moc"
