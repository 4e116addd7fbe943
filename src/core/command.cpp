#include "command.h"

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

const QString& Command::text(Column column) const {
    static const QString none;
    const QString* text = textOf(*this, column);
    return text ? *text : none;
}

void Command::setText(Column column, QString text) {
    if (QString* field = textOf(*this, column))
        *field = std::move(text);
}

} // namespace reference
