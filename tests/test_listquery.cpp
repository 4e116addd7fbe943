// The command list's query away from the asking thread, on real database
// files: only the newest query's rows are handed over, a newer query or a
// cancel stops one that runs, and the connection of its own searches as the
// program's does.
#include "listquery.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <vector>

namespace {

// Runs for ever without a row, unless stopped.
const QString kEndless = QStringLiteral(
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x, x FROM c "
    "WHERE x < 0");

QString namesContaining(const QString& upper) {
    return QStringLiteral(
               "SELECT CommandID, Name FROM ROBOBASIC_COMMAND WHERE upper(Name) LIKE '%%1%'")
        .arg(upper);
}

// What a query handed over: the names, or "failed".
struct Listener {
    std::vector<QStringList> lists;
    void listen(store::ListQuery& query) {
        QObject::connect(&query, &store::ListQuery::listed,
                         [this](std::optional<reference::CommandRows> rows) {
                             if (!rows) {
                                 lists.push_back({QStringLiteral("failed")});
                                 return;
                             }
                             QStringList names;
                             for (const reference::CommandRow& row : *rows)
                                 names << row.text;
                             lists.push_back(names);
                         });
    }
};

} // namespace

class TestListQuery : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void initTestCase() {
        m_path = m_dir.filePath(QStringLiteral("commands.rsd"));
        testsupport::createCommandDatabase(
            m_path, {{QStringLiteral("GOTO")}, {QStringLiteral("MOVE")}, {QStringLiteral("café")}});
    }

    void onlyTheNewestIsHandedOver() {
        store::ListQuery query;
        Listener listener;
        listener.listen(query);
        query.start(m_path, namesContaining(QStringLiteral("V")));
        query.start(m_path, namesContaining(QStringLiteral("O")));
        QVERIFY(query.pending());
        QTRY_COMPARE(listener.lists.size(), std::size_t(1));
        QCOMPARE(listener.lists[0], (QStringList{"GOTO", "MOVE"}));
        QVERIFY(!query.pending());
        QTest::qWait(50);
        QCOMPARE(listener.lists.size(), std::size_t(1));
    }

    void aNewerQueryStopsTheOneRunning() {
        // One query runs at a time: the one after an endless query is
        // listed only if the endless one was stopped.
        store::ListQuery query;
        Listener listener;
        listener.listen(query);
        query.start(m_path, kEndless);
        QTest::qWait(100);
        query.start(m_path, namesContaining(QStringLiteral("GO")));
        QTRY_COMPARE(listener.lists.size(), std::size_t(1));
        QCOMPARE(listener.lists[0], QStringList{"GOTO"});
    }

    void finishHandsOverAtOnce() {
        store::ListQuery query;
        Listener listener;
        listener.listen(query);
        query.start(m_path, namesContaining(QStringLiteral("M")));
        query.finish();
        QCOMPARE(listener.lists.size(), std::size_t(1));
        QCOMPARE(listener.lists[0], QStringList{"MOVE"});
        QVERIFY(!query.pending());
        // The rows are not handed over a second time when their turn in
        // the event loop comes.
        QTest::qWait(50);
        QCOMPARE(listener.lists.size(), std::size_t(1));
    }

    void cancelStopsAndHandsNothingOver() {
        Listener listener;
        {
            store::ListQuery query;
            listener.listen(query);
            query.start(m_path, namesContaining(QStringLiteral("O")));
            query.cancel();
            QVERIFY(!query.pending());
            query.finish();
            QTest::qWait(50);
            QCOMPARE(listener.lists.size(), std::size_t(0));

            query.start(m_path, kEndless);
            QTest::qWait(100);
            query.cancel();
            query.start(m_path, namesContaining(QStringLiteral("T")));
            QTRY_COMPARE(listener.lists.size(), std::size_t(1));
            QCOMPARE(listener.lists[0], QStringList{"GOTO"});

            // Going away while a query runs stops it.
            query.start(m_path, kEndless);
            QTest::qWait(50);
        }
        QCOMPARE(listener.lists.size(), std::size_t(1));
    }

    void searchesAsTheProgramDoes_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("listed");
        // The program's own upper(): accented letters match in any case.
        QTest::newRow("upper of an accented letter")
            << namesContaining(QStringLiteral("CAFÉ")) << QStringList{"café"};
        QTest::newRow("every command")
            << QStringLiteral("SELECT CommandID, Name FROM ROBOBASIC_COMMAND")
            << QStringList{"GOTO", "MOVE", "café"};
        QTest::newRow("a failing statement")
            << QStringLiteral("SELECT CommandID, Name FROM NO_SUCH_TABLE") << QStringList{"failed"};
        QTest::newRow("the file cannot be opened")
            << QStringLiteral("missing") << QStringList{"failed"};
    }

    void searchesAsTheProgramDoes() {
        QFETCH(QString, statement);
        QFETCH(QStringList, listed);
        store::ListQuery query;
        Listener listener;
        listener.listen(query);
        if (statement == QLatin1String("missing"))
            query.start(m_dir.filePath(QStringLiteral("none.rsd")), namesContaining("O"));
        else
            query.start(m_path, statement);
        QTRY_COMPARE(listener.lists.size(), std::size_t(1));
        QCOMPARE(listener.lists[0], listed);
    }
};

QTEST_GUILESS_MAIN(TestListQuery)
#include "test_listquery.moc"
