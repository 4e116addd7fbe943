#include "referencefields.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace reference {

namespace {
// Marks a block that began at a paragraph separator (U+2029) of the stored
// text rather than at a line end. The mark sits on the block after the
// boundary: a block split by a new line end keeps its state in its first
// part, so the mark stays with the boundary it belongs to.
constexpr int kBeginsAtParagraphSeparator = 0x2029;
} // namespace

QString fieldText(const QPlainTextEdit* field) {
    // The document's raw text, not toPlainText(): that turns no-break
    // spaces into spaces and line and paragraph separators into line ends.
    // In the raw text every break between two blocks is a paragraph
    // separator; it becomes the line end again unless its block is marked.
    const QTextDocument* document = field->document();
    QString text = document->toRawText();
    QTextBlock block = document->begin();
    for (qsizetype i = text.indexOf(QChar::ParagraphSeparator); i >= 0;
         i = text.indexOf(QChar::ParagraphSeparator, i + 1)) {
        block = block.next();
        if (block.userState() != kBeginsAtParagraphSeparator)
            text[i] = u'\r';
    }
    return text;
}

void setFieldText(QPlainTextEdit* field, const QString& text) {
    // One line feed per break (CR LF is one), and the numbers of the blocks
    // that begin at a paragraph separator. A long explanation is thousands
    // of lines: the text is mapped in one copy, not split into lines.
    QString plain;
    plain.reserve(text.size());
    QList<int> afterParagraph;
    int line = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n' && c != QChar::ParagraphSeparator)
            continue;
        plain.append(QStringView(text).sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        plain += u'\n';
        start = i + 1;
        ++line;
        if (c == QChar::ParagraphSeparator)
            afterParagraph << line;
    }
    plain.append(QStringView(text).sliced(start));
    field->setPlainText(plain);
    // Every block is new, without a mark.
    QTextDocument* document = field->document();
    for (int number : std::as_const(afterParagraph))
        document->findBlockByNumber(number).setUserState(kBeginsAtParagraphSeparator);
}

void setLineText(QLineEdit* field, const QString& text) {
    field->setText(text);
    // The caret at the start: a text longer than the field shows its start.
    field->setCursorPosition(0);
}

} // namespace reference

namespace reference {

namespace {

class CtrlTabTypesTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        auto* field = qobject_cast<QPlainTextEdit*>(watched);
        if (!field || key->key() != Qt::Key_Tab ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return QObject::eventFilter(watched, event);
        if (!field->isReadOnly())
            field->insertPlainText(QStringLiteral("\t"));
        key->accept();
        return true;
    }
};

} // namespace

void tabMovesOn(QPlainTextEdit* field) {
    field->setTabChangesFocus(true);
    field->installEventFilter(new CtrlTabTypesTab(field));
}

} // namespace reference
