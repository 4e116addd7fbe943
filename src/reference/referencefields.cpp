#include "referencefields.h"

#include "fieldcodec.h"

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
    // The blocks' own text, not toPlainText(): that turns no-break spaces
    // into spaces and line and paragraph separators into line ends.
    QList<FieldLine> lines;
    const QTextDocument* document = field->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines << FieldLine{block.text(), block.userState() == kBeginsAtParagraphSeparator};
    return joinFieldText(lines);
}

void setFieldText(QPlainTextEdit* field, const QString& text) {
    const QList<FieldLine> lines = splitFieldText(text);
    QStringList plain;
    plain.reserve(lines.size());
    for (const FieldLine& line : lines)
        plain << line.text;
    field->setPlainText(plain.join(QLatin1Char('\n')));
    qsizetype i = 0;
    for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
        const bool paragraph = i > 0 && i < lines.size() && lines[i].afterParagraphSeparator;
        block.setUserState(paragraph ? kBeginsAtParagraphSeparator : -1);
        ++i;
    }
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
