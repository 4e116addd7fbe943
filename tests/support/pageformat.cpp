/*
 * Works out how a character is drawn: the stored format of its fragment, with the layout's format
 * ranges, which are kept outside the document's own formats, merged over it.
 */
#include "pageformat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace testsupport {

QTextCharFormat effectiveFormatAt(const QTextEdit* view, int position) {
    const QTextDocument* document = view->document();
    const QTextBlock block = document->findBlock(position);
    if (!block.isValid())
        return {};
    const int offset = position - block.position();
    QTextCharFormat format;
    // The length counts the line end: in the block "abc" it is 4, so offset 3 is the line end.
    // After the last block, next() is invalid and gives an empty format.
    if (offset == block.length() - 1) {
        // A line end carries the character format of the block it opens.
        format = block.next().charFormat();
    } else {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (position >= fragment.position() &&
                position < fragment.position() + fragment.length()) {
                format = fragment.charFormat();
                break;
            }
        }
    }
    if (const QTextLayout* layout = block.layout()) {
        for (const QTextLayout::FormatRange& range : layout->formats()) {
            // Ranges count from the block's start, fragments from the document's.
            if (offset >= range.start && offset < range.start + range.length)
                format.merge(range.format);
        }
    }
    return format;
}

} // namespace testsupport
