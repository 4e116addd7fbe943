#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <optional>

// The pages that explain the checker's codes (RB101...): what a finding
// means, a program that gives it and the same program put right, and the
// reference entries it concerns. They travel inside the program in Japanese
// and English, apart from the user's command table, so a code's page is
// there whatever the user did to the reference. Needs nothing but QtCore.
namespace reference {

struct FindingCodePage {
    QString code;  // "RB101"
    QString title; // one line
    QString text;  // paragraphs, one a line
    // The reference entries it concerns, by their names in the reference.
    QStringList entries;
    // A program that gives the finding, and the same program without it.
    QString wrong;
    QString right;
};

// Every code the checker can give, in order.
QStringList findingCodes();

// Whether the word is one of the checker's codes ("RB101", any letter case).
bool isFindingCode(QStringView word);

// The page of a code in a language ("ja" or "en"; anything else reads the
// Japanese one, as the program's texts are written in Japanese). Nothing
// for a word that is no code.
std::optional<FindingCodePage> findingCodePage(QStringView code, QStringView language);

// The pages a page file holds, in order. A page starts with its code in
// brackets on a line of its own ("[RB101]"); "title:" and "entries:" (names
// separated by "|") take the rest of their line; "text:", "wrong:" and
// "right:" start blocks that run to the next such line. Lines starting with
// "#" outside a block are comments.
QVector<FindingCodePage> parseFindingCodePages(QStringView text);

// The comment that silences a code on one line of a program: the line to
// put before it, indented as it is, and whether it comes before the
// program's first statement, where it silences the code in the whole file.
struct DisableComment {
    QString text;       // "\t' tamsa: disable=RB201"
    int beforeLine = 0; // 1-based
    bool wholeFile = false;
};
DisableComment disableComment(QStringView program, int line, QStringView code);

// An example as the checker is to read it. A line too long to print is
// written with its start and ", ...": the last item before the dots stands
// for itself repeated until the line is longer than the checker reads.
QString findingCodeExample(QStringView example);

} // namespace reference
