#include "beldbutil.h"

#include "person.h"

namespace BelDbUtil {

void DisplayDatabaseError(bool rollback, store::Database& database) {
    const QString text = QStringLiteral("Database Error: ") +
                         QString::number(database.errorCode()) + QLatin1Char('\n') +
                         QLatin1Char('\n') + database.errorMessage();
    platform::person().message(text);
    if (rollback)
        database.rollback();
}

} // namespace BelDbUtil
