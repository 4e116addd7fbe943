// libFuzzer target: a program file's bytes decoded and checked, as --check
// and the program window read any file they are given.
//
// The bytes are decoded in the encoding they are detected in (or, when
// none reads them, as Shift_JIS with replacement characters, as a person
// forcing it would), then the model is read and the checker run against a
// small reference. Promises: nothing crashes or hangs, every finding lies
// on a line of the text with a column inside it (or just past its end),
// has a code, and the model's places lie inside the text as well.

#include "fuzzsupport.h"
#include "programcheck.h"
#include "programmodel.h"
#include "programtext.h"

#include <QStringList>

#include <cstdint>

namespace {

using fuzz::check;

const reference::ProgramChecker& checker() {
    static const reference::ProgramChecker instance({
        {QStringLiteral("MOTOR"), true, true},
        {QStringLiteral("MOTOROFF"), true, true},
        {QStringLiteral("MOVE"), true, true},
        {QStringLiteral("MOVE24"), true, false},
        {QStringLiteral("SERVO"), true, true},
        {QStringLiteral("GOTO"), true, true},
        {QStringLiteral("GOTO AUTO"), true, false},
        {QStringLiteral("GOSUB"), true, true},
        {QStringLiteral("RETURN"), true, true},
        {QStringLiteral("IF/THEN/ELSEIF/ELSE/ENDIF"), true, true},
        {QStringLiteral("FOR/TO/NEXT"), true, true},
        {QStringLiteral("ON...GOTO"), true, true},
        {QStringLiteral("ERX"), true, false},
        {QStringLiteral("RX"), false, true},
        {QStringLiteral("DIM/AS/BYTE/INTEGER"), true, true},
        {QStringLiteral("CONST"), true, true},
        {QStringLiteral("WAIT"), true, true},
        {QStringLiteral("END"), true, true},
        {QStringLiteral("BEEP"), false, true},
        {QStringLiteral("'$DEVICE"), true, true},
    });
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<reference::DecodedProgram> decoded = reference::decodeProgram(bytes);
    if (!decoded)
        decoded = reference::decodeProgram(bytes, reference::ProgramEncoding::ShiftJis);
    const QString& text = decoded->text;
    // Split by hand: a regular expression matches nothing in a text with a
    // lone surrogate (a UTF-16 file cut in the middle), and would leave it
    // one line.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
            lines << text.mid(start, i - start);
            if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }

    const auto inside = [&lines](int line, int column, int length, const char* what) {
        check(line >= 1 && line <= lines.size(), what);
        check(column >= 1 && length >= 0 && column + length - 1 <= lines[line - 1].size() + 1,
              what);
    };
    for (const int family : {0, 2000, 3000}) {
        const reference::CheckResult result = checker().run(text, {family});
        for (const reference::ProgramFinding& finding : result.findings) {
            inside(finding.line, finding.column, finding.length,
                   "a finding lies on a line of the text");
            check(finding.code.startsWith(QLatin1String("RB")), "every finding has a code");
            for (const reference::RelatedLocation& related : finding.related)
                inside(related.line, related.column, 0, "a related place lies in the text");
        }
    }
    const reference::ProgramModel model = reference::parseProgram(text);
    for (const reference::ProgramLabel& label : model.labels)
        inside(label.range.line, label.range.column, label.range.length,
               "a label lies in the text");
    for (const reference::LabelUse& use : model.labelUses)
        inside(use.range.line, use.range.column, use.range.length, "a label use lies in the text");
    for (const reference::ProgramStatement& statement : model.statements)
        inside(statement.range.line, statement.range.column, statement.range.length,
               "a statement lies in the text");
    return 0;
}
