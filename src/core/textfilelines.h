#pragma once

#include "textfiledecoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>

#include <optional>

class QIODevice;

// The lines of a text file, in the one form the import and export handle:
// UTF-8 bytes. Needs nothing but QtCore.
namespace reference {

// Where the tagged-text parser takes its lines from: like a text file read
// line by line, reading at the end gives an empty line and atEnd() tells
// whether the last line has been read. A line is UTF-8 without its line end
// and stays valid until the next line is read.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual QByteArrayView readLine() = 0;
    virtual bool atEnd() const = 0;
};

// The lines of a UTF-8 text held whole, without copying them: LF, CR LF
// and a lone CR each end a line; a last line without a line end is a line
// too, and an empty text has no lines. The text must outlive the source.
class TextLineSource final : public LineSource {
public:
    explicit TextLineSource(QByteArrayView text) : m_text(text) {}
    QByteArrayView readLine() override;
    bool atEnd() const override { return m_pos >= m_text.size(); }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
    qsizetype m_nextLf = -1;
    qsizetype m_nextCr = -1;
};

// The lines of a text file read from a device a piece at a time and turned
// into UTF-8 as they are read, split as TextLineSource splits them, so a
// large file is never held whole. The encoding is given (see
// detectTextEncoding): a byte-order mark at the device's position is
// skipped; UTF-8 is taken as it is, UTF-16 and Shift_JIS are transcoded
// piece by piece exactly as decodeText() decodes the whole file (a
// surrogate without its partner, or a sequence the encoding cannot read,
// becomes a replacement character).
class FileLineSource final : public LineSource {
public:
    FileLineSource(QIODevice& device, TextEncoding encoding);
    QByteArrayView readLine() override;
    bool atEnd() const override { return m_pos >= m_text.size() && m_drained; }

    // How many bytes of the device have been taken in so far.
    qint64 bytesRead() const { return m_bytesRead; }
    // Whether reading the device failed (what was read stays readable).
    bool failed() const { return m_failed; }

private:
    // Moves what is left of the text, and the next piece of the device in
    // UTF-8 behind it, into the spare buffer, which then becomes the text:
    // the line handed out last stays in place until the next refill.
    void refill();
    // Appends the next piece of the device, in UTF-8, to the spare buffer;
    // false at the end of the device.
    bool appendNextPiece();
    // Where the next byte `c` is at or after `from`, found by a fast search
    // and searched again only once passed; the end when there is none.
    qsizetype nextAtOrAfter(char c, qsizetype& cached, qsizetype from) const;

    QIODevice& m_device;
    TextEncoding m_encoding;
    // For the encodings that are transcoded: the bytes read that may end in
    // the middle of a character, kept for the next piece.
    QByteArray m_raw;
    std::optional<QStringDecoder> m_firstDecoder;
    std::optional<QStringDecoder> m_decoder;
    bool m_firstPiece = true;
    QByteArray m_text;
    QByteArray m_spare;
    qsizetype m_pos = 0;
    qsizetype m_nextLf = -1;
    qsizetype m_nextCr = -1;
    qint64 m_bytesRead = 0;
    bool m_deviceAtEnd = false;
    bool m_drained = false;
    bool m_failed = false;
};

// Whether the bytes from the device's position to its end read without a
// fault in the encoding (as decodeTextCleanly reads them: for UTF-8 an
// incomplete sequence at the end is a fault; a Shift_JIS text must hold no
// sequence that code page 932 cannot read; UTF-16 has no faults), read a
// piece at a time and not kept. Reading stops at the first fault; `failed`
// tells a device that could not be read.
bool restReadsCleanly(QIODevice& device, TextEncoding encoding, bool* failed = nullptr);

} // namespace reference
