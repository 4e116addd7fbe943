// The program checker on a 5,000-line motion program of the usual shape
// (start-up in a subroutine, a remote-control main loop, many motion
// routines of MOVE and WAIT under Japanese labels), saved in Shift_JIS:
// checking the decoded text against reading the file and decoding it.

#include "benchmark.h"
#include "benchsupport.h"

#include "programcheck.h"
#include "programcheckcli.h"
#include "programreference.h"
#include "programtext.h"
#include "referencereader.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cstdio>

namespace bench {

// Builds the text from a fixed 19-line opening, a 4-line main loop and as many 49-line routines as
// fit. For 5,000 lines that is (5000 - 19 - 4) / 49 = 101 routines, or 4,972 lines, and comment
// lines fill the last 28. Below 72 lines no routine fits, and below 23 the result is longer than
// asked for.
QString motionProgram(int lines) {
    QStringList program = {
        QStringLiteral("'$DEVICE MRC3024"),
        QStringLiteral("DIM キー AS BYTE"),
        QStringLiteral("DIM I AS BYTE"),
        QStringLiteral("CONST 速い = 10"),
        QStringLiteral("\tGOSUB 初期化"),
        QStringLiteral("\tGOTO メイン"),
        QStringLiteral("初期化:"),
        QStringLiteral("\tPTP SETON"),
        QStringLiteral("\tPTP ALLON"),
        QStringLiteral("\tDIR G6A,1,0,0,1,0,0"),
        QStringLiteral("\tGETMOTORSET G24,1,1,1,1,1,0,1,1,1,0,0,0,1,1,1,0,0,0,1,1,1,1,1,0"),
        QStringLiteral("\tSPEED 5"),
        QStringLiteral("\tMOTOR G24"),
        QStringLiteral("\tRETURN"),
        QStringLiteral("基本姿勢:"),
        QStringLiteral("\tMOVE G6A,100,  76, 145,  93, 100, 100"),
        QStringLiteral("\tMOVE G6B,100,  30,  80, , , ,"),
        QStringLiteral("\tWAIT"),
        QStringLiteral("\tRETURN"),
    };
    // Each routine is 49 lines, the main loop 4.
    const int routines = (lines - int(program.size()) - 4) / 49;
    // These names must match the labels written with each routine below, or the ON line would jump
    // to labels that do not exist.
    QStringList jumps;
    for (int r = 0; r < routines; ++r)
        jumps << QStringLiteral("動作%1").arg(r);
    // All routine labels go into one ON line, so that line grows with the program: 101 routine
    // targets at 5,000 lines, 203 at 10,000.
    program << QStringLiteral("メイン:") << QStringLiteral("\tキー = REMOCON(1)")
            << QStringLiteral("\tON キー GOTO メイン, ") + jumps.join(QStringLiteral(", "))
            << QStringLiteral("\tGOTO メイン");
    // A routine is 4 lines of heading, 7 passes of 6 lines and 3 lines of ending, 49 in all. A
    // line added or removed here must be carried into the divisor above, or the total misses
    // `lines`.
    for (int r = 0; r < routines; ++r) {
        program << QStringLiteral("' 動作 %1: 前へ歩く").arg(r) << QStringLiteral("動作%1:").arg(r)
                << QStringLiteral("\tSPEED 速い") << QStringLiteral("\tFOR I = 1 TO 3");
        for (int m = 0; m < 7; ++m) {
            // The angle stays within 60 to 139, so the values made from it run from 53 (a - 7) to
            // 147 (a + 8). Routine 0 uses 60 to 66 and routine 1 goes on with 67 to 73, so
            // neighbouring routines differ.
            const int a = 60 + (r * 7 + m) % 80;
            program << QStringLiteral("\t\tMOVE G6A,%1,%2,%3,%4,%5,%6")
                           .arg(a)
                           .arg(a + 3)
                           .arg(a + 5)
                           .arg(100)
                           .arg(a - 7)
                           .arg(100)
                    << QStringLiteral("\t\tMOVE G6D,%1, ,%2,%3,,").arg(a).arg(a + 1).arg(a + 2)
                    << QStringLiteral("\t\tMOVE G6B,%1,%2,%3, , ,").arg(a).arg(a + 4).arg(a + 8)
                    << QStringLiteral("\t\tMOVE G6C,%1,%2,%3").arg(a).arg(a + 4).arg(a + 8)
                    << QStringLiteral("\t\tWAIT\t' 動き終わるまで待つ")
                    << QStringLiteral("\t\tDELAY 10");
        }
        program << QStringLiteral("\tNEXT I") << QStringLiteral("\tGOSUB 基本姿勢")
                << QStringLiteral("\tGOTO メイン");
    }
    // The division above rounds down; this makes up the remainder with comment lines, which add no
    // statements.
    while (int(program.size()) < lines)
        program << QStringLiteral("' 予備");
    // The last line is ended too, so the number of line feeds equals the number of lines, which is
    // how the measurement counts them.
    return program.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A menu program of `lines` lines, as competition programs are built:
// menus of ON...GOTO leading to further menus, routines called with GOSUB
// that call each other a few levels deep under IF blocks, MOTOR in a
// start-up subroutine.
QString branchyProgram(int lines) {
    // The nine lines before the first menu. They jump to menu 0, which is why at least one menu is
    // made below even when `lines` is too small for it.
    QStringList program = {
        QStringLiteral("'$DEVICE MRC3024"), QStringLiteral("DIM 키 AS BYTE"),
        QStringLiteral("DIM 단계 AS BYTE"), QStringLiteral("\tGOSUB 초기화"),
        QStringLiteral("\tGOTO 메뉴0"),     QStringLiteral("초기화:"),
        QStringLiteral("\tPTP SETON"),      QStringLiteral("\tMOTOR G24"),
        QStringLiteral("\tRETURN"),
    };
    // Each menu with its four routines is 61 lines.
    const int menus = qMax(1, (lines - int(program.size())) / 61);
    // A menu takes 5 lines and each of its four routines 14, which gives the 61 of the divisor.
    // For 1,000 lines that makes 16 menus, 985 lines with the opening, and 15 lines of filling.
    for (int m = 0; m < menus; ++m) {
        const int parent = m / 4;
        QStringList targets{QStringLiteral("메뉴%1").arg(parent)};
        // Menu m leads on to menus 4m + 1 to 4m + 4, held to the last one so that every target has
        // a label. With 16 menus, menu 3 names 13, 14, 15 and 15 again.
        for (int c = 1; c <= 4; ++c)
            targets << QStringLiteral("메뉴%1").arg(qMin(menus - 1, m * 4 + c));
        for (int r = 0; r < 4; ++r)
            targets << QStringLiteral("동작%1_%2").arg(m).arg(r);
        // Routine 0 of a menu is reached both by GOTO from the ON line and by GOSUB from the IF
        // line, so the checker meets the same RETURN along both kinds of path.
        program << QStringLiteral("메뉴%1:").arg(m) << QStringLiteral("\t키 = REMOCON(1)")
                << QStringLiteral("\tON 키 GOTO ") + targets.join(QStringLiteral(", "))
                << QStringLiteral("\tIF 키 = 20 THEN GOSUB 동작%1_0").arg(m)
                << QStringLiteral("\tGOTO 메뉴%1").arg(m);
        for (int r = 0; r < 4; ++r) {
            program << QStringLiteral("동작%1_%2:").arg(m).arg(r)
                    << QStringLiteral("\tIF 단계 = %1 THEN").arg(r);
            for (int k = 0; k < 3; ++k) {
                const int a = 60 + (m * 7 + r * 3 + k) % 80;
                program << QStringLiteral("\t\tMOVE G6A,%1,%2,%3,100,%4,100,")
                               .arg(a)
                               .arg(a + 3)
                               .arg(a + 5)
                               .arg(a - 7)
                        << QStringLiteral("\t\tMOVE G6D,%1, ,%2,%3,,").arg(a).arg(a + 1).arg(a + 2);
            }
            // Routines 0 to 2 each call the next one and routine 3 waits instead, so the chain of
            // calls within a menu ends after four levels and never comes round.
            program << QStringLiteral("\tELSEIF 단계 > 5 THEN")
                    << (r < 3 ? QStringLiteral("\t\tGOSUB 동작%1_%2").arg(m).arg(r + 1)
                              : QStringLiteral("\t\tWAIT"))
                    << QStringLiteral("\tELSE") << QStringLiteral("\t\tMOVE G6B,100,30,80, , ,")
                    << QStringLiteral("\tENDIF") << QStringLiteral("\tRETURN");
        }
    }
    while (int(program.size()) < lines)
        program << QStringLiteral("' 예비");
    return program.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

} // namespace bench

namespace {

constexpr int kLines = 5000;
using bench::motionProgram;

void run() {
    const auto commands =
        store::readReferenceFile(QStringLiteral(TAMSA_BUILD_RESOURCES "/ROBOBASIC_COMMAND_JP.rsd"));
    if (!commands) {
        std::fprintf(stderr, "# check-5000: the template database cannot be read\n");
        return;
    }
    // Must outlive the checker, which is only a reference obtained from it.
    const reference::ProgramReference programReference(*commands);
    const reference::ProgramChecker& checker = programReference.checker();

    // Writes the text to a temporary file, times both sides and returns the checker's median in
    // milliseconds. A file that cannot be written gives 0.0 and no row.
    const auto measure = [&checker](const QString& name, const QString& text, bool print) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("program.bas"));
        {
            // The name decides the encoding: "check-branchy-1000" is written as CP949 for its
            // Korean labels, "check-1000" as Shift_JIS for its Japanese ones. A new case with
            // Korean text needs "branchy" in its name.
            QStringEncoder encoder(name.contains(QLatin1String("branchy")) ? "CP949" : "Shift_JIS");
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(encoder.encode(text)) < 0)
                return 0.0;
        }
        QString decoded;
        // Leaves its result in `decoded`, the text the checker is timed on. A program that cannot
        // be decoded leaves it empty.
        auto readAndDecode = [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return;
            const auto program = reference::decodeProgram(file.readAll());
            decoded = program ? program->text : QString();
        };
        // Has to come before the first check, which would otherwise see an empty text. Both sides
        // also run once here untimed, so first-use costs stay out of the medians.
        readAndDecode();
        qsizetype findings = 0;
        auto check = [&] { findings = checker.check(decoded).size(); };
        check();
        const double limitMs = bench::medianMs(21, readAndDecode);
        const double oursMs = bench::medianMs(21, check);
        if (print) {
            std::fprintf(stderr, "# %s: %lld lines, %lld characters, %lld findings\n",
                         qPrintable(name), qint64(text.count(u'\n')), qint64(text.size()),
                         qint64(findings));
            bench::printRow(name, int(text.count(u'\n')), oursMs, limitMs);
        }
        return oursMs;
    };
    measure(QStringLiteral("check-5000"), motionProgram(kLines), true);
    // The 1,000-line runs print no row; they only serve as the base of the growth figures below.
    const double branchy1k =
        measure(QStringLiteral("check-branchy-1000"), bench::branchyProgram(1000), false);
    const double branchy10k =
        measure(QStringLiteral("check-branchy-10000"), bench::branchyProgram(10000), true);
    const double motion1k = measure(QStringLiteral("check-1000"), motionProgram(1000), false);
    const double motion10k = measure(QStringLiteral("check-10000"), motionProgram(10000), false);
    // Ten times the lines should take about ten times as long if the work grows linearly; 2 ms
    // against 20 ms prints 10.0, while quadratic growth would come near 100. The lower bound keeps
    // a base of 0.0 from being divided by.
    std::fprintf(stderr, "# check: 1,000 -> 10,000 lines takes %.1f times the time\n",
                 motion10k / qMax(motion1k, 1e-6));
    std::fprintf(stderr, "# check-branchy: 1,000 -> 10,000 lines takes %.1f times the time\n",
                 branchy10k / qMax(branchy1k, 1e-6));
}

} // namespace

const bench::Group group("check", run);
