#include "beldbutil.h"

#include "person.h"

namespace BelDbUtil {

void DisplayDatabaseError(bool rollback, store::Database& database) {
    DisplayDatabaseError(rollback, database, QString());
}

void DisplayDatabaseError(bool rollback, store::Database& database, const QString& consequence) {
    QString text = QStringLiteral("Database Error: ") + QString::number(database.errorCode()) +
                   QLatin1Char('\n') + QLatin1Char('\n') + database.errorMessage();
    if (!consequence.isEmpty())
        text += QLatin1String("\n\n") + consequence;
    platform::person().message(text);
    if (rollback)
        database.rollback();
}

} // namespace BelDbUtil
