#pragma once

#include <QTest>

// Runs a helper that checks with QVERIFY or QCOMPARE and ends the calling
// test function at once when one of those checks failed: a failed check
// returns from the helper only, and the test would otherwise go on.
#define TAMSA_CHECKED(call)                                                                        \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
