/*
 * Builds the Japanese messages about commands that cannot be written as tagged text: a plain
 * notice, and a question in two parts that offers to export the rest. Both list the names through
 * namesList, which limits how many are shown, and both end on the reasons from faultsExplained or
 * follow them with the question.
 */
#include "exportmessages.h"
#include <QCoreApplication>

namespace reference {

namespace {

// A name on a line of its own, in brackets; a name with line breaks (which
// is why it cannot be written) is kept on its line.
QString shownName(const QString& name) {
    if (name.isEmpty())
        return QCoreApplication::translate("ExportMessages", "（名前なし）");
    QString shown = name;
    // Each character is replaced by itself, so a "\r\n" leaves two spaces.
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QCoreApplication::translate("ExportMessages", "「%1」").arg(shown);
}

QString namesList(const QStringList& names) {
    QStringList lines;
    for (int i = 0; i < names.size() && i < kUnwritableNamesShown; ++i)
        lines << shownName(names[i]);
    // Two names over the limit add the line "ほか 2 件"; a list exactly at the limit adds none.
    if (names.size() > kUnwritableNamesShown)
        lines << QCoreApplication::translate("ExportMessages", "ほか %1 件")
                     .arg(names.size() - kUnwritableNamesShown);
    return lines.join(QLatin1Char('\n'));
}

QString faultsExplained() {
    return QCoreApplication::translate(
        "ExportMessages", "一行の欄（名称・分類・概要）の改行、タグ（<COMMAND> など）を含む行、"
                          "「<----」で始まる説明や例の行、「3000」や「2000」だけの構文の行は、"
                          "読み込むと元どおりになりません。");
}

} // namespace

QString unwritableOnlyMessage(const QStringList& names) {
    // Both arguments go in with one arg() call, so a "%2" inside a command's name is not taken for
    // a placeholder.
    return QCoreApplication::translate("ExportMessages",
                                       "次のコマンドはタグ付きテキストに書き出せません。\n%1\n\n%2")
        .arg(namesList(names), faultsExplained());
}

UnwritableQuestion unwritableQuestion(const QStringList& names, qsizetype writable) {
    // The names go in after the count for the same reason: no later arg() runs over them.
    return {QCoreApplication::translate(
                "ExportMessages", "次の %1 件のコマンドはタグ付きテキストに書き出せません。\n%2")
                .arg(names.size())
                .arg(namesList(names)),
            faultsExplained() +
                QCoreApplication::translate("ExportMessages", "\nほかの %1 件を書き出しますか？")
                    .arg(writable)};
}

} // namespace reference
