#include "rbcmdrfcwin.h"

#include "beldbutil.h"
#include "commandpage.h"
#include "commandpageview.h"
#include "rbdb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

void RbCmdRfcWin::CommandLB_Change() {
    ClearReferenceFields();
    const int row = selectedRow();
    const bool selected = row >= 0;
    NewCmd->setEnabled(true);
    EditCmd->setEnabled(selected);
    DeleteCmd->setEnabled(false);
    SaveCmd->setEnabled(false);
    EditableReferenceFields(false);
    if (!selected || !RbDB::gRbDB)
        return;

    // The tag is the table's integer key as text and needs no escaping.
    store::Database& database = *RbDB::gRbDB;
    std::unique_ptr<store::RowSet> result =
        database.sqlSelect(QStringLiteral("SELECT * FROM ROBOBASIC_COMMAND WHERE CommandID = '") +
                           rowTag(row) + QLatin1Char('\''));
    if (database.error()) {
        BelDbUtil::DisplayDatabaseError(false, database);
        return;
    }
    if (!result || result->eof()) {
        // The command went away behind the window's back: show it as gone,
        // not a page of some other command, and offer nothing to edit.
        EditCmd->setEnabled(false);
        reference::clearCommandPage(CmdEF);
        return;
    }

    StatCommandNumber->setText(result->field(QStringLiteral("CommandID")).stringValue());
    setLineText(NameEF, result->field(QStringLiteral("Name")).stringValue());
    setLineText(ClassifyEF, result->field(QStringLiteral("Classify")).stringValue());
    setFieldText(AbstractEF, result->field(QStringLiteral("Abstract")).stringValue());
    Mrc3000CB->setChecked(result->field(QStringLiteral("MRC3000")).booleanValue());
    Mrc2000CB->setChecked(result->field(QStringLiteral("MRC2000")).booleanValue());
    setFieldText(StructureEF, result->field(QStringLiteral("Structure")).stringValue());
    setFieldText(ExplanationEF, result->field(QStringLiteral("Explanation")).stringValue());
    setFieldText(ExsampleEF, result->field(QStringLiteral("Exsample")).stringValue());

    // The page shows what the fields now hold, not the query's values.
    reference::CommandPageFields fields;
    fields.name = NameEF->text();
    fields.classify = ClassifyEF->text();
    fields.abstract = fieldText(AbstractEF);
    fields.mrc3000 = Mrc3000CB->isChecked();
    fields.mrc2000 = Mrc2000CB->isChecked();
    fields.structure = fieldText(StructureEF);
    fields.explanation = fieldText(ExplanationEF);
    fields.exsample = fieldText(ExsampleEF);
    reference::showCommandPage(CmdEF, reference::composeCommandPage(fields));

    CmdEF->setFocus();
    QTextCursor caret(CmdEF->document());
    caret.setPosition(0);
    CmdEF->setTextCursor(caret);
    result->close();
}
