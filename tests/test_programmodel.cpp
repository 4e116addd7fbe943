/*
 * Checks the program parser by turning its model into short text lines and comparing those with
 * lists written by hand. One data-driven test does this for the full parse, and another compares
 * the declarations-only parse with the full one after stripping statements and uses from a copy. A
 * third feeds absurdly long lines and looks at counts instead of text. Both text comparisons go
 * through the same rendering helper, so changing its format means rewriting the expected lists of
 * the full-parse test, while the other test computes its expectation and adapts.
 */
#include "programmodel.h"

#include <QTest>

using reference::LabelUseKind;
using reference::ProgramModel;
using reference::ProgramRange;

namespace {

// Gives line:column+length, with line and column counted from 1 and a tab counted as one column.
// In "メイン:", a tab, then "GOSUB 初期化", the jump's name starts at the twelfth character and reads
// 1:12+3.
QString range(const ProgramRange& r) {
    return QStringLiteral("%1:%2+%3").arg(r.line).arg(r.column).arg(r.length);
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// newly added kind. Until it gets a case here, such a kind prints as an empty word.
const char* kindName(LabelUseKind kind) {
    switch (kind) {
    case LabelUseKind::Goto:
        return "GOTO";
    case LabelUseKind::Gosub:
        return "GOSUB";
    case LabelUseKind::Then:
        return "THEN";
    case LabelUseKind::Else:
        return "ELSE";
    case LabelUseKind::OnGoto:
        return "ON";
    case LabelUseKind::Erx:
        return "ERX";
    case LabelUseKind::Rx:
        return "RX";
    case LabelUseKind::Movepos:
        return "MOVEPOS";
    }
    return "";
}

// The model as lines a case compares: labels, uses, names, statements and
// directives, each with its place.
QStringList described(const ProgramModel& model) {
    // Output is grouped by kind, not by place in the program, so expected lists need the same
    // order: labels, uses, names, statements, directives. The multi-argument arg() substitutes in
    // one pass, so a percent sign inside a parsed name is not taken for a placeholder.
    QStringList out;
    for (const auto& label : model.labels)
        out << QStringLiteral("label %1 %2%3")
                   .arg(label.name, range(label.range),
                        label.duplicate ? QStringLiteral(" again") : QString());
    // A negative label index means the jump's name matched no label. The use is still listed, with
    // its place, and marked missing.
    for (const auto& use : model.labelUses)
        out << QStringLiteral("use %1 %2 %3%4")
                   .arg(QLatin1String(kindName(use.kind)), use.name, range(use.range),
                        use.label < 0 ? QStringLiteral(" missing") : QString());
    // An empty type adds no space, so a constant reads "const 速い 2:7+2 uses ...". The declaration
    // itself is not among the uses.
    for (const auto& name : model.names) {
        QStringList uses;
        for (const ProgramRange& use : name.uses)
            uses << range(use);
        out << QStringLiteral("%1 %2%3 %4 uses %5")
                   .arg(name.kind == reference::ProgramName::Constant ? QStringLiteral("const")
                                                                      : QStringLiteral("dim"),
                        name.name, name.type.isEmpty() ? QString() : u' ' + name.type,
                        range(name.declaration), uses.join(u' '));
    }
    // A dash stands for a statement without a command key, as with the bare label in "THEN A".
    for (const auto& statement : model.statements)
        out << QStringLiteral("stmt %1 %2%3")
                   .arg(statement.commandKey.isEmpty() ? QStringLiteral("-") : statement.commandKey,
                        range(statement.range),
                        statement.conditional ? QStringLiteral(" if") : QString());
    for (const auto& directive : model.directives)
        out << QStringLiteral("directive %1 [%2] %3")
                   .arg(directive.name, directive.argument, range(directive.range));
    return out;
}

} // namespace

class TestProgramModel : public QObject {
    Q_OBJECT

private slots:
    void model_data();
    void model();
    void boundedOnHugeLines();
    void declarationsAlone_data();
    void declarationsAlone();
};

void TestProgramModel::model_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("expected");

    // The statement's range begins after the label and its tab: "GOSUB 初期化" is 5+1+3 characters
    // from column 6, hence 1:6+9.
    QTest::newRow("labels, jumps and a Japanese label")
        << QStringLiteral("メイン:\tGOSUB 初期化\r\n\tGOTO メイン\r\n初期化:\r\n\tRETURN\r\n")
        << QStringList{"label メイン 1:1+3",    "label 初期化 3:1+3", "use GOSUB 初期化 1:12+3",
                       "use GOTO メイン 2:7+3", "stmt GOSUB 1:6+9",   "stmt GOTO 2:2+8",
                       "stmt RETURN 4:2+6"};
    // An IF statement ends with its THEN, so "IF K = 1 THEN" is 3:1+13, and the targets at columns
    // 15 and 22 are conditional statements of their own. The lower-case a repeats A, so labels
    // match regardless of case, and 100 is a label without a colon.
    QTest::newRow("every label position, a missing one, a duplicate")
        << QStringLiteral("DIM R AS BYTE, K AS INTEGER\nA: ON K GOTO A, B\n"
                          "IF K = 1 THEN A ELSE 100\nERX 4800, R, A\nRX 4, R, NOPE\n"
                          "MOVEPOS P\nP: POS G6A,100\na:\n100 END\n")
        << QStringList{"label A 2:1+1",
                       "label P 7:1+1",
                       "label a 8:1+1 again",
                       "label 100 9:1+3",
                       "use ON A 2:14+1",
                       "use ON B 2:17+1 missing",
                       "use THEN A 3:15+1",
                       "use ELSE 100 3:22+3",
                       "use ERX A 4:14+1",
                       "use RX NOPE 5:10+4 missing",
                       "use MOVEPOS P 6:9+1",
                       "dim R BYTE 1:5+1 uses 4:11+1 5:7+1",
                       "dim K INTEGER 1:16+1 uses 2:7+1 3:4+1",
                       "stmt DIM 1:1+27",
                       "stmt ON 2:4+14",
                       "stmt IF 3:1+13",
                       "stmt - 3:15+1 if",
                       "stmt - 3:22+3 if",
                       "stmt ERX 4:1+14",
                       "stmt RX 5:1+13",
                       "stmt MOVEPOS 6:1+9",
                       "stmt POS 7:4+11",
                       "stmt END 9:5+3"};
    // The directive appears both as a statement and as a directive; its 17 characters are 8+2+7,
    // without the trailing space. WAIT after the colon still belongs to the IF, and the REMARK
    // line yields neither a statement nor a use.
    QTest::newRow("one-line IF parts, statements after it, comments, a directive")
        << QStringLiteral("'$DEVICE  MRC3024 \nCONST 速い = 10 ' 速さ\n"
                          "IF 速い THEN SPEED 速い : WAIT\nREMARK GOTO X\n")
        << QStringList{"const 速い 2:7+2 uses 3:4+2 3:18+2",
                       "stmt '$DEVICE 1:1+17",
                       "stmt CONST 2:1+13",
                       "stmt IF 3:1+10",
                       "stmt SPEED 3:12+8 if",
                       "stmt WAIT 3:23+4 if",
                       "directive '$DEVICE [MRC3024] 1:1+17"};
}

void TestProgramModel::model() {
    QFETCH(QString, program);
    QFETCH(QStringList, expected);
    const QStringList actual = described(reference::parseProgram(program));
    // Printed before the comparison because a failing QCOMPARE leaves the function, and it reports
    // just the first differing element.
    if (actual != expected)
        qInfo().noquote() << actual.join(u'\n');
    QCOMPARE(actual, expected);
}

// Lines no program has: bounded time and memory, no crash, and the model
// still holds what came before them.
void TestProgramModel::boundedOnHugeLines() {
    // The 4000 IFs share one line, each nested in the THEN part of the one before, which would
    // strain a parser that recurses without a limit.
    QString ifs = QStringLiteral("GOTO A\n");
    for (int i = 0; i < 4000; ++i)
        ifs += QStringLiteral("IF 1 THEN ");
    ifs += QStringLiteral("GOTO A\nA:\n");
    const ProgramModel nested = reference::parseProgram(ifs);
    QCOMPARE(nested.labels.size(), 1);
    QCOMPARE(nested.labelUses.size(), 2);
    // 4000 IFs plus the GOTO before them and the one at the innermost THEN.
    QCOMPARE(nested.statements.size(), 4002);

    // The single use comes from the first line; it counts although this program has no label A.
    const QString plus = QStringLiteral("GOTO A\nB = ") + QString(2'000'000, u'+') + u'\n';
    QCOMPARE(reference::parseProgram(plus).labelUses.size(), 1);
    // About 200,000 characters ending in an operator, with no line break. The parser has to report
    // the line, by its number from 1, as truncated.
    const QString many = QStringLiteral("A = ") + QStringLiteral("1+").repeated(100'000);
    const ProgramModel truncated = reference::parseProgram(many);
    QCOMPARE(truncated.truncatedLines, QVector<int>{1});
}

void TestProgramModel::declarationsAlone_data() {
    // There is no expected column, since the full parse supplies the expectation. A new row needs
    // at least one label, or the last check of the test fails.
    QTest::addColumn<QString>("program");
    QTest::newRow("labels, declarations and directives where they stand")
        << QStringLiteral("'$DEVICE MRC3024\n"
                          "DIM キー AS BYTE, 段 AS INTEGER\n"
                          "  初期化: DIM A AS BYTE\n"
                          "\tGOSUB 初期化 : CONST 速い = 10\n"
                          "100 END\n"
                          "200: MOVE G6A,100,,,,,\n"
                          "메뉴1:\n"
                          "\tmotor g24\n"
                          "Dim b As Byte\n"
                          "cOnSt SLOW = 3\n"
                          "x: '$LIMIT 0, 10, 190\n");
    // No verdict is written down for these lines; the row demands that both parsers reach the same
    // one.
    QTest::newRow("what only looks like a label or a declaration")
        << QStringLiteral("REMARK: no label\n"
                          "' DIM X AS BYTE in a comment\n"
                          "PRINT \"DIM Y AS BYTE\"\n"
                          "&H10: END\n"
                          "GOTO LABEL : 'x\n"
                          "LABEL :\n"
                          "\"S\": END\n"
                          "A.0 = 1\n"
                          "DIMENSION = 1\n"
                          "CONSTANT: GOTO CONSTANT\n"
                          "  \t\n"
                          "１２: END\n");
    // Lines ended by a lone CR, CR LF and LF in one file; colons and
    // declarations far into long lines; an ideographic space before DIM.
    QTest::newRow("line ends and long lines")
        << QStringLiteral("\u3000DIM 値 AS BYTE\r"
                          "A = 1 : B = 2 : C = 3 : D = 4 : DIM 長い AS INTEGER\r\n"
                          "PRINT \"a:b:c:d:e:f\" : CONST 最後 = 1\n"
                          "\t\t\t\t\t\t\t\t\t終わり:\r"
                          "L6 : DIM V AS BYTE\r\n"
                          "MOVE G6D,100,,,,, : '$DEVICE MRC2000\r"
                          "ラベル: '$LIMIT 0, 10, 190");
}

// The declarations read alone, as the checker reads them, are those the
// whole model reads: the same labels, names and directives, at the same
// places, without statements or uses.
void TestProgramModel::declarationsAlone() {
    QFETCH(QString, program);
    const ProgramModel whole = reference::parseProgram(program);
    ProgramModel declarations = reference::parseDeclarations(program);
    QVERIFY(declarations.statements.isEmpty());
    QVERIFY(declarations.labelUses.isEmpty());
    for (const auto& name : std::as_const(declarations.names))
        QVERIFY(name.uses.isEmpty());
    // Cleared in a copy, so the full model stays intact for the checks below.
    ProgramModel expected = whole;
    expected.statements.clear();
    expected.labelUses.clear();
    for (auto& name : expected.names)
        name.uses.clear();
    QCOMPARE(described(declarations), described(expected));
    // The line count and the key tables are compared here because the rendered text does not
    // contain them.
    QCOMPARE(declarations.lineCount, whole.lineCount);
    QCOMPARE(declarations.labelKeys, whole.labelKeys);
    QCOMPARE(declarations.nameKeys, whole.nameKeys);
    // Guards against a hollow pass: two empty models would also compare equal.
    QVERIFY(!whole.labels.isEmpty());
}

// Runs without a GUI application, as parsing needs none. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestProgramModel)
#include "test_programmodel.moc"
