#include "textfilelines.h"

#include "textfiledecoding.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <utility>

namespace reference {

namespace {

// Large enough that reading and decoding cost next to nothing per piece,
// small enough that the text held at once stays a few megabytes.
constexpr qint64 kPieceSize = 1 << 20;

const QByteArrayView kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArrayView kUtf16LEBom("\xFF\xFE", 2);
const QByteArrayView kUtf16BEBom("\xFE\xFF", 2);

bool startsWith(QByteArrayView bytes, QByteArrayView prefix) {
    return bytes.size() >= prefix.size() && bytes.first(prefix.size()) == prefix;
}

// Where the last UTF-8 sequence of a piece begins when the piece ends before
// that sequence does; the piece's size when it ends on a whole sequence.
// Cutting only in front of a lead byte decodes each piece exactly as the
// same bytes decode within the whole file.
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

// A surrogate without its partner becomes a replacement character, as
// decodeText() does for a UTF-16 file; line ends never split a pair.
void replaceLoneSurrogates(QChar* data, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i].isHighSurrogate() && i + 1 < size && data[i + 1].isLowSurrogate())
            ++i;
        else if (data[i].isSurrogate())
            data[i] = QChar::ReplacementCharacter;
    }
}

constexpr QStringConverter::Flags kFirstFlags = QStringConverter::Flag::Stateless;
// Past the first piece a U+FEFF is text like any other character.
constexpr QStringConverter::Flags kLaterFlags =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// The next line of a text read a piece at a time, split as both line
// sources split it: from `pos` up to the next CR or LF, which
// `findBreak(from)` gives (the text's size when there is none). While the
// line may go on into the next piece (no line end yet, or a CR last whose LF
// may come next) `refill` takes that piece in, moving what is left of the
// text to its start. Gives where the line starts and ends in the text as it
// then is, and leaves `pos` past the line's end.
template <typename Text, typename FindBreak, typename Refill>
std::pair<qsizetype, qsizetype> splitNextLine(const Text& text, qsizetype& pos, const bool& drained,
                                              FindBreak findBreak, Refill refill) {
    // How far from the line's start there is surely no line end.
    qsizetype scanned = 0;
    for (;;) {
        const qsizetype size = text.size();
        const qsizetype i = findBreak(pos + scanned);
        if (i < size) {
            if (text[i] == u'\r' && i + 1 == size && !drained) {
                scanned = i - pos;
                refill();
                continue;
            }
            const qsizetype start = pos;
            pos = i + 1;
            if (text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++pos;
            return {start, i};
        }
        if (drained) {
            const qsizetype start = pos;
            pos = size;
            return {start, size};
        }
        scanned = size - pos;
        refill();
    }
}

} // namespace

FileLineSource::FileLineSource(QIODevice& device) : m_device(device) {
    const QByteArray head = m_device.peek(3);
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (startsWith(head, kUtf8Bom)) {
        m_bytesRead = m_device.skip(kUtf8Bom.size());
    } else if (startsWith(head, kUtf16LEBom)) {
        m_mode = Mode::Utf16LE;
        encoding = QStringConverter::Utf16LE;
        m_bytesRead = m_device.skip(kUtf16LEBom.size());
    } else if (startsWith(head, kUtf16BEBom)) {
        m_mode = Mode::Utf16BE;
        encoding = QStringConverter::Utf16BE;
        m_bytesRead = m_device.skip(kUtf16BEBom.size());
    } else {
        // Without a mark the whole file decides: valid UTF-8 throughout, or
        // Shift_JIS. One pass to tell, then back to the start.
        const bool valid = restIsValidUtf8(m_device);
        if (!valid || !m_device.seek(0))
            m_mode = Mode::Whole;
    }
    if (m_mode == Mode::Whole) {
        m_device.seek(0);
        const QByteArray bytes = m_device.readAll();
        m_bytesRead = bytes.size();
        m_text = decodeText(bytes);
        m_drained = true;
        return;
    }
    m_firstDecoder = QStringDecoder(encoding, kFirstFlags);
    m_decoder = QStringDecoder(encoding, kLaterFlags);
    refill();
}

QByteArray FileLineSource::nextPiece() {
    QByteArray piece = std::exchange(m_carry, QByteArray());
    while (!m_deviceAtEnd) {
        const QByteArray more = m_device.read(kPieceSize);
        if (more.isEmpty()) {
            m_deviceAtEnd = true;
            if (!m_device.atEnd())
                m_failed = true;
            break;
        }
        m_bytesRead += more.size();
        piece += more;
        qsizetype keep = piece.size();
        if (m_mode == Mode::Utf8 || m_mode == Mode::Whole)
            keep = utf8Cut(piece);
        else
            keep = piece.size() & ~qsizetype(1);
        m_carry = piece.sliced(keep);
        piece.truncate(keep);
        if (!piece.isEmpty())
            break;
        piece = std::exchange(m_carry, QByteArray());
    }
    return piece;
}

void FileLineSource::refill() {
    m_spare.resize(0);
    m_spare.append(QStringView(m_text).sliced(m_pos));
    while (!m_drained) {
        const QByteArray piece = nextPiece();
        if (piece.isEmpty()) {
            m_drained = true;
            break;
        }
        QStringDecoder& decoder = m_firstPiece ? m_firstDecoder : m_decoder;
        m_firstPiece = false;
        const qsizetype before = m_spare.size();
        m_spare.resize(before + decoder.requiredSpace(piece.size()));
        QChar* end = decoder.appendToBuffer(m_spare.data() + before, piece);
        m_spare.resize(end - m_spare.constData());
        if (m_spare.size() > before)
            break;
    }
    std::swap(m_text, m_spare);
    m_pos = 0;
}

QStringView FileLineSource::readLine() {
    if (atEnd())
        return {};
    const auto [start, end] = splitNextLine(
        m_text, m_pos, m_drained,
        [this](qsizetype from) {
            const qsizetype size = m_text.size();
            const QChar* data = m_text.constData();
            while (from < size && data[from] != u'\r' && data[from] != u'\n')
                ++from;
            return from;
        },
        [this] { refill(); });
    if (m_mode == Mode::Utf16LE || m_mode == Mode::Utf16BE)
        replaceLoneSurrogates(m_text.data() + start, end - start);
    const QStringView line = QStringView(m_text).sliced(start, end - start);
    // Knowing whether another line follows may need the next piece; the
    // line handed out stays in the buffer that refilling sets aside.
    if (m_pos >= m_text.size() && !m_drained)
        refill();
    return line;
}

Utf8FileLineSource::Utf8FileLineSource(QIODevice& device) : m_device(device) {
    if (startsWith(m_device.peek(kUtf8Bom.size()), kUtf8Bom))
        m_bytesRead = m_device.skip(kUtf8Bom.size());
    refill();
}

void Utf8FileLineSource::refill() {
    m_spare.resize(0);
    m_spare.append(QByteArrayView(m_text).sliced(m_pos));
    if (!m_drained) {
        const qsizetype before = m_spare.size();
        m_spare.resize(before + kPieceSize);
        const qint64 got = m_device.read(m_spare.data() + before, kPieceSize);
        m_spare.resize(before + std::max<qint64>(got, 0));
        if (got > 0) {
            m_bytesRead += got;
        } else {
            m_drained = true;
            m_failed = got < 0 || !m_device.atEnd();
        }
    }
    std::swap(m_text, m_spare);
    m_pos = 0;
    m_nextLf = -1;
    m_nextCr = -1;
}

qsizetype Utf8FileLineSource::nextAtOrAfter(char c, qsizetype& cached, qsizetype from) const {
    if (cached < from) {
        const qsizetype size = m_text.size();
        const void* found = std::memchr(m_text.constData() + from, c, std::size_t(size - from));
        cached = found ? static_cast<const char*>(found) - m_text.constData() : size;
    }
    return cached;
}

QByteArrayView Utf8FileLineSource::readLine() {
    if (atEnd())
        return {};
    const auto [start, end] = splitNextLine(
        m_text, m_pos, m_drained,
        [this](qsizetype from) {
            return std::min(nextAtOrAfter('\n', m_nextLf, from),
                            nextAtOrAfter('\r', m_nextCr, from));
        },
        [this] { refill(); });
    const QByteArrayView line = QByteArrayView(m_text).sliced(start, end - start);
    // As in FileLineSource::readLine.
    if (m_pos >= m_text.size() && !m_drained)
        refill();
    return line;
}

bool restIsValidUtf8(QIODevice& device, bool* failed) {
    QByteArray piece;
    qsizetype carried = 0;
    for (;;) {
        piece.resize(carried + kPieceSize);
        const qint64 got = device.read(piece.data() + carried, kPieceSize);
        if (got <= 0) {
            if (failed)
                *failed = got < 0 || !device.atEnd();
            // Whatever is carried is a sequence the file ends in the middle of.
            return carried == 0;
        }
        const qsizetype size = carried + qsizetype(got);
        const qsizetype whole = utf8Cut(QByteArrayView(piece.constData(), size));
        // A fault anywhere decides it: the rest need not be read.
        if (!QByteArrayView(piece.constData(), whole).isValidUtf8()) {
            if (failed)
                *failed = false;
            return false;
        }
        carried = size - whole;
        std::memmove(piece.data(), piece.constData() + whole, std::size_t(carried));
    }
}

} // namespace reference
