/*
 * Names the columns of the command table, reaches a record's text fields by column, and turns
 * whole records from UTF-8 bytes into QString and back. text() and setText() share one lookup,
 * textOf, so they agree on which columns are texts. decodedCommand and encodedCommand share
 * converted, which copies the key, the flags and the missing-value bits as they are and passes the
 * texts through the given conversion.
 */
#include "command.h"

#include <QStringDecoder>

namespace reference {

QLatin1StringView columnName(Column column) {
    switch (column) {
    case Column::CommandID:
        return QLatin1StringView("CommandID");
    case Column::Name:
        return QLatin1StringView("Name");
    case Column::Classify:
        return QLatin1StringView("Classify");
    case Column::Abstract:
        return QLatin1StringView("Abstract");
    case Column::MRC3000:
        return QLatin1StringView("MRC3000");
    case Column::MRC2000:
        return QLatin1StringView("MRC2000");
    case Column::Structure:
        return QLatin1StringView("Structure");
    case Column::Explanation:
        return QLatin1StringView("Explanation");
    case Column::Exsample:
        return QLatin1StringView("Exsample");
    }
    return {};
}

namespace {
// The member holding a text column; null for the key and the flags.
template <class C> auto textOf(C& command, Column column) -> decltype(&command.name) {
    // C is deduced as const from text() and as non-const from setText(), so one switch gives a
    // read-only or a writable pointer.
    switch (column) {
    case Column::Name:
        return &command.name;
    case Column::Classify:
        return &command.classify;
    case Column::Abstract:
        return &command.abstract;
    case Column::Structure:
        return &command.structure;
    case Column::Explanation:
        return &command.explanation;
    case Column::Exsample:
        return &command.exsample;
    case Column::CommandID:
    case Column::MRC3000:
    case Column::MRC2000:
        break;
    }
    return nullptr;
}
} // namespace

template <typename Text> const Text& BasicCommand<Text>::text(Column column) const {
    // Returned by reference, so the empty text has to outlive the call.
    static const Text none;
    const Text* text = textOf(*this, column);
    return text ? *text : none;
}

// Does nothing for the key and the flags. withoutValue stays as it was: a caller that fills a
// missing column must also call setHasValue().
template <typename Text> void BasicCommand<Text>::setText(Column column, Text text) {
    if (Text* field = textOf(*this, column))
        *field = std::move(text);
}

template struct BasicCommand<QString>;
template struct BasicCommand<QByteArray>;

namespace {
template <typename To, typename From, typename Convert>
To converted(const From& from, const Convert& convert) {
    To to;
    to.commandId = from.commandId;
    to.name = convert(from.name);
    to.classify = convert(from.classify);
    to.abstract = convert(from.abstract);
    to.mrc3000 = from.mrc3000;
    to.mrc2000 = from.mrc2000;
    to.structure = convert(from.structure);
    to.explanation = convert(from.explanation);
    to.exsample = convert(from.exsample);
    // The bits are numbered by Column, so they hold for either text type: a missing Abstract is 1
    // << 3 = 8 in both.
    to.withoutValue = from.withoutValue;
    return to;
}
} // namespace

QString decodedText(QByteArrayView utf8) {
    if (!utf8.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(utf8);
    // Stateless, as the whole text arrives in one call and no bytes wait for a next one.
    // ConvertInitialBom keeps the mark: EF BB BF 41 gives two characters, U+FEFF and A.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return QString(decoder.decode(utf8));
}

Command decodedCommand(const Utf8Command& command) {
    return converted<Command>(command, [](const QByteArray& text) { return decodedText(text); });
}

Utf8Command encodedCommand(const Command& command) {
    return converted<Utf8Command>(command, [](const QString& text) { return text.toUtf8(); });
}

} // namespace reference
