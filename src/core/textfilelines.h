#pragma once

#include "taggedtextparser.h"

#include <QString>
#include <QStringDecoder>

class QIODevice;

namespace reference {

// The lines of a text file read from a device a piece at a time, decoded as
// decodeText() decodes the whole file and split as LineScanner splits it,
// so a large file is never held whole, neither as bytes nor as text. Only a
// file without a byte-order mark that is not valid UTF-8 (Shift_JIS, small
// files of an older time) is read whole. The device must be open for reading
// and able to seek back to its start. A line read stays valid until the
// next line is read.
class FileLineSource final : public LineSource {
public:
    explicit FileLineSource(QIODevice& device);
    QStringView readLine() override;
    bool atEnd() const override { return m_pos >= m_text.size() && m_drained; }

    // How many bytes of the device have been taken in so far.
    qint64 bytesRead() const { return m_bytesRead; }
    // Whether reading the device failed (what was read stays readable).
    bool failed() const { return m_failed; }

private:
    enum class Mode { Utf8, Utf16LE, Utf16BE, Whole };

    // Bytes of the device, cut so that no UTF-8 or UTF-16 sequence is split
    // across two pieces; empty at the end.
    QByteArray nextPiece();
    // Decodes the next piece behind what is left of the text, into the
    // spare buffer, which then becomes the text: the line handed out last
    // stays in place until the next refill.
    void refill();
    void refillUntilTextOrEnd();

    QIODevice& m_device;
    Mode m_mode = Mode::Utf8;
    QStringDecoder m_firstDecoder;
    QStringDecoder m_decoder;
    bool m_firstPiece = true;
    QByteArray m_carry;
    QString m_text;
    QString m_spare;
    qsizetype m_pos = 0;
    qint64 m_bytesRead = 0;
    bool m_drained = false;
    bool m_deviceAtEnd = false;
    bool m_failed = false;
};

// The lines of a UTF-8 file as its bytes, read from a device a piece at a
// time and split as LineScanner splits text (LF, CR LF or a lone CR); a
// byte-order mark at the start is skipped. Nothing is decoded, and nothing
// checked: the caller has made sure that the file is valid UTF-8. A line
// read stays valid until the next line is read.
class Utf8FileLineSource final : public Utf8LineSource {
public:
    explicit Utf8FileLineSource(QIODevice& device);
    QByteArrayView readLine() override;
    bool atEnd() const override { return m_pos >= m_text.size() && m_drained; }

    qint64 bytesRead() const { return m_bytesRead; }
    bool failed() const { return m_failed; }

private:
    // Moves what is left of the bytes, and the next piece of the device
    // behind it, into the spare buffer, which then becomes the bytes: the
    // line handed out last stays in place until the next refill.
    void refill();
    // Where the next byte `c` is at or after `from`, found by a fast search
    // and searched again only once passed; the end when there is none.
    qsizetype nextAtOrAfter(char c, qsizetype& cached, qsizetype from) const;

    QIODevice& m_device;
    QByteArray m_text;
    QByteArray m_spare;
    qsizetype m_pos = 0;
    qsizetype m_nextLf = -1;
    qsizetype m_nextCr = -1;
    qint64 m_bytesRead = 0;
    bool m_drained = false;
    bool m_failed = false;
};

// Whether the bytes from the device's position to its end are valid UTF-8
// (as decodeTextCleanly reads UTF-8: an incomplete sequence at the end is
// a fault), read a piece at a time and not decoded. Reading stops at the
// first fault; `failed` tells a device that could not be read.
bool restIsValidUtf8(QIODevice& device, bool* failed = nullptr);

} // namespace reference
