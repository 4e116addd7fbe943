#include "textfilelines.h"

#include <QIODevice>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <utility>

namespace reference {

namespace {

// Large enough that reading and transcoding cost next to nothing per piece,
// small enough that the text held at once stays a few megabytes.
constexpr qint64 kPieceSize = 1 << 20;

const QByteArrayView kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArrayView kUtf16LEBom("\xFF\xFE", 2);
const QByteArrayView kUtf16BEBom("\xFE\xFF", 2);

bool isUtf8(TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8WithBom;
}
bool isUtf16(TextEncoding encoding) {
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

QByteArrayView byteOrderMarkOf(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        return kUtf8Bom;
    case TextEncoding::Utf16LE:
        return kUtf16LEBom;
    case TextEncoding::Utf16BE:
        return kUtf16BEBom;
    case TextEncoding::ShiftJis:
        break;
    }
    return {};
}

// Where the next byte `c` is at or after `from`, remembered in `cached` so
// that each byte is looked at once per kind; the text's size when none.
qsizetype nextAtOrAfter(QByteArrayView text, char c, qsizetype& cached, qsizetype from) {
    if (cached < from) {
        const qsizetype size = text.size();
        const void* found = std::memchr(text.data() + from, c, std::size_t(size - from));
        cached = found ? static_cast<const char*>(found) - text.data() : size;
    }
    return cached;
}

// Where the last UTF-8 sequence of a piece begins when the piece ends before
// that sequence does; the piece's size when it ends on a whole sequence.
qsizetype utf8Cut(QByteArrayView piece) {
    const qsizetype size = piece.size();
    for (qsizetype i = size - 1; i >= 0 && i >= size - 4; --i) {
        const auto byte = quint8(piece[i]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const qsizetype needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return size - i < needed ? i : size;
    }
    return size;
}

// How much of the bytes read of a UTF-16 or Shift_JIS file decodes on its
// own exactly as within the whole file. UTF-16: whole code units, and not a
// high surrogate last, whose partner may follow. Shift_JIS: up to the last
// CR or LF, which no character's second byte can be.
qsizetype wholeCharacters(TextEncoding encoding, QByteArrayView bytes) {
    if (isUtf16(encoding)) {
        qsizetype whole = bytes.size() & ~qsizetype(1);
        if (whole >= 2) {
            const auto hi =
                quint8(bytes[encoding == TextEncoding::Utf16LE ? whole - 1 : whole - 2]);
            if ((hi & 0xFC) == 0xD8)
                whole -= 2;
        }
        return whole;
    }
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        if (bytes[i] == '\n' || bytes[i] == '\r')
            return i + 1;
    }
    return 0;
}

// Stateless: an incomplete sequence at the very end is reported and
// replaced instead of being held back for input that never comes.
constexpr QStringConverter::Flags kFirstFlags = QStringConverter::Flag::Stateless;
// Past the first piece a U+FEFF is text like any other character.
constexpr QStringConverter::Flags kLaterFlags =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// Makes the decoder decodeText() uses for the encoding, in place: Qt's ICU
// decoders report no faults once moved. Qt's ICU backend reads "Shift_JIS"
// with the code page 932 extensions; a Qt built without ICU may not know
// the name, and UTF-8 with replacement characters then keeps at least the
// ASCII text.
void makeDecoder(std::optional<QStringDecoder>& decoder, TextEncoding encoding,
                 QStringConverter::Flags flags) {
    switch (encoding) {
    case TextEncoding::Utf16LE:
        decoder.emplace(QStringConverter::Utf16LE, flags);
        return;
    case TextEncoding::Utf16BE:
        decoder.emplace(QStringConverter::Utf16BE, flags);
        return;
    case TextEncoding::ShiftJis:
        decoder.emplace("Shift_JIS", flags);
        if (decoder->isValid())
            return;
        break;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
        break;
    }
    decoder.emplace(QStringConverter::Utf8, flags);
}

void appendUtf8(QByteArray& out, QStringView text) {
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const qsizetype at = out.size();
    out.resize(at + encoder.requiredSpace(text.size()));
    char* end = encoder.appendToBuffer(out.data() + at, text);
    out.resize(end - out.constData());
}

} // namespace

QByteArrayView TextLineSource::readLine() {
    const qsizetype size = m_text.size();
    if (m_pos >= size)
        return {};
    const qsizetype start = m_pos;
    const qsizetype end = std::min(nextAtOrAfter(m_text, '\n', m_nextLf, start),
                                   nextAtOrAfter(m_text, '\r', m_nextCr, start));
    m_pos = std::min(end + 1, size);
    if (end + 1 < size && m_text[end] == '\r' && m_text[end + 1] == '\n')
        ++m_pos;
    return m_text.sliced(start, end - start);
}

FileLineSource::FileLineSource(QIODevice& device, TextEncoding encoding)
    : m_device(device), m_encoding(encoding) {
    const QByteArrayView mark = byteOrderMarkOf(encoding);
    if (!mark.isEmpty() && m_device.peek(mark.size()).startsWith(mark)) {
        m_bytesRead = m_device.skip(mark.size());
        // Decoding drops a second mark right after the first, as the
        // decoders of the other encodings do below: the file reads as
        // decodeText() reads it.
        if (isUtf8(encoding) && m_device.peek(mark.size()).startsWith(mark))
            m_bytesRead += m_device.skip(mark.size());
    }
    if (!isUtf8(encoding)) {
        makeDecoder(m_firstDecoder, encoding, kFirstFlags);
        makeDecoder(m_decoder, encoding, kLaterFlags);
    }
    refill();
}

bool FileLineSource::appendNextPiece() {
    if (isUtf8(m_encoding)) {
        // Taken as it is: the caller has made sure that it is valid UTF-8.
        const qsizetype before = m_spare.size();
        m_spare.resize(before + kPieceSize);
        const qint64 got = m_device.read(m_spare.data() + before, kPieceSize);
        m_spare.resize(before + std::max<qint64>(got, 0));
        if (got > 0) {
            m_bytesRead += got;
            return true;
        }
        m_failed = got < 0 || !m_device.atEnd();
        return false;
    }
    qsizetype whole = 0;
    while (whole == 0) {
        if (m_deviceAtEnd) {
            // The rest, however it ends, is decoded as the end of the whole
            // file is.
            if (m_raw.isEmpty())
                return false;
            whole = m_raw.size();
            break;
        }
        const qsizetype before = m_raw.size();
        m_raw.resize(before + kPieceSize);
        const qint64 got = m_device.read(m_raw.data() + before, kPieceSize);
        m_raw.resize(before + std::max<qint64>(got, 0));
        if (got <= 0) {
            m_deviceAtEnd = true;
            m_failed = got < 0 || !m_device.atEnd();
            continue;
        }
        m_bytesRead += got;
        whole = wholeCharacters(m_encoding, m_raw);
    }
    QStringDecoder& decoder = m_firstPiece ? *m_firstDecoder : *m_decoder;
    m_firstPiece = false;
    QString text = decoder.decode(QByteArrayView(m_raw).first(whole));
    if (isUtf16(m_encoding))
        replaceLoneSurrogates(text);
    appendUtf8(m_spare, text);
    m_raw.remove(0, whole);
    return true;
}

void FileLineSource::refill() {
    m_spare.resize(0);
    m_spare.append(QByteArrayView(m_text).sliced(m_pos));
    const qsizetype kept = m_spare.size();
    while (!m_drained && m_spare.size() == kept) {
        if (!appendNextPiece())
            m_drained = true;
    }
    std::swap(m_text, m_spare);
    m_pos = 0;
    m_nextLf = -1;
    m_nextCr = -1;
}

qsizetype FileLineSource::nextAtOrAfter(char c, qsizetype& cached, qsizetype from) const {
    return reference::nextAtOrAfter(m_text, c, cached, from);
}

QByteArrayView FileLineSource::readLine() {
    if (atEnd())
        return {};
    // How far from the line's start there is surely no line end.
    qsizetype scanned = 0;
    qsizetype start = 0;
    qsizetype end = 0;
    for (;;) {
        const qsizetype size = m_text.size();
        const qsizetype from = m_pos + scanned;
        const qsizetype i =
            std::min(nextAtOrAfter('\n', m_nextLf, from), nextAtOrAfter('\r', m_nextCr, from));
        if (i < size) {
            // A CR last may have its LF in the next piece.
            if (m_text[i] == '\r' && i + 1 == size && !m_drained) {
                scanned = i - m_pos;
                refill();
                continue;
            }
            start = m_pos;
            end = i;
            m_pos = i + 1;
            if (m_text[i] == '\r' && i + 1 < size && m_text[i + 1] == '\n')
                ++m_pos;
            break;
        }
        if (m_drained) {
            start = m_pos;
            end = size;
            m_pos = size;
            break;
        }
        scanned = size - m_pos;
        refill();
    }
    const QByteArrayView line = QByteArrayView(m_text).sliced(start, end - start);
    // Knowing whether another line follows may need the next piece; the
    // line handed out stays in the buffer that refilling sets aside.
    if (m_pos >= m_text.size() && !m_drained)
        refill();
    return line;
}

bool restReadsCleanly(QIODevice& device, TextEncoding encoding, bool* failed) {
    if (failed)
        *failed = false;
    if (isUtf16(encoding))
        return true;
    std::optional<QStringDecoder> decoder;
    if (encoding == TextEncoding::ShiftJis) {
        decoder.emplace("Shift_JIS", kFirstFlags);
        if (!decoder->isValid())
            return false;
    }
    // A piece is checked up to where it can be on its own (see utf8Cut and
    // wholeCharacters); the rest is carried into the next one.
    const auto cut = [encoding](QByteArrayView bytes, bool last) {
        if (last)
            return bytes.size();
        return isUtf8(encoding) ? utf8Cut(bytes) : wholeCharacters(encoding, bytes);
    };
    const auto clean = [&decoder, encoding](QByteArrayView bytes) {
        if (isUtf8(encoding))
            return bytes.isValidUtf8();
        // Code page 932 has no code for U+FFFD, so one in the text stands
        // for bytes that were not read, whether or not the backend said so.
        const QString text = decoder->decode(bytes);
        return !decoder->hasError() && !text.contains(QChar::ReplacementCharacter);
    };
    QByteArray piece;
    qsizetype carried = 0;
    for (;;) {
        piece.resize(carried + kPieceSize);
        const qint64 got = device.read(piece.data() + carried, kPieceSize);
        const bool last = got <= 0;
        if (last && failed)
            *failed = got < 0 || !device.atEnd();
        const qsizetype size = carried + std::max<qsizetype>(qsizetype(got), 0);
        const QByteArrayView bytes(piece.constData(), size);
        // UTF-8 that the file ends in the middle of is a fault.
        if (last && isUtf8(encoding))
            return carried == 0;
        const qsizetype whole = cut(bytes, last);
        // A fault anywhere decides it: the rest need not be read.
        if (!clean(bytes.first(whole)))
            return false;
        if (last)
            return true;
        carried = size - whole;
        std::memmove(piece.data(), piece.constData() + whole, std::size_t(carried));
    }
}

} // namespace reference
