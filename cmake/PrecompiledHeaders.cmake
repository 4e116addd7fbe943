# Precompiled Qt headers. Most of the time a translation unit takes here
# goes into parsing Qt's headers, again for every source, test and moc file.
# Each of the four ways the targets use Qt (QtCore; QtCore with widgets; the
# tests on QtCore; the tests with widgets) gets one precompiled header, built
# by one target and reused by the others of its kind: the compiler reuses a
# precompiled header only where the Qt macros are the same, and these four
# kinds are exactly the sets of Qt macros the targets are compiled with.
#
# Headers of the project itself stay out: a change to one of them must not
# rebuild everything, and each source still includes what it uses, so the
# build is right with the precompiled headers turned off too.
option(TAMSA_PCH "Precompile the Qt headers the sources share" ON)

set(TAMSA_PCH_CORE
    <QByteArray> <QByteArrayView> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
    <QPointer> <QSettings> <QString> <QStringDecoder> <QStringList> <QVariant> <QVector>
    <algorithm> <array> <functional> <memory> <optional> <vector>)
set(TAMSA_PCH_WIDGETS
    ${TAMSA_PCH_CORE}
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QGroupBox> <QLabel> <QLineEdit>
    <QMenuBar> <QPainter> <QPlainTextEdit> <QPushButton> <QScrollBar> <QTextBlock>
    <QTextCursor> <QTextDocument> <QTextEdit> <QTimer> <QTreeView> <QWidget>)

# tamsa_precompile(<target> CORE|WIDGETS|TEST_CORE|TEST_WIDGETS): <target>
# builds the precompiled header of that kind.
function(tamsa_precompile target kind)
    if(NOT TAMSA_PCH)
        return()
    endif()
    if(kind STREQUAL "CORE")
        set(headers ${TAMSA_PCH_CORE})
    elseif(kind STREQUAL "WIDGETS")
        set(headers ${TAMSA_PCH_WIDGETS})
    elseif(kind STREQUAL "TEST_CORE")
        set(headers ${TAMSA_PCH_CORE} <QTemporaryDir> <QTest>)
    elseif(kind STREQUAL "TEST_WIDGETS")
        set(headers ${TAMSA_PCH_WIDGETS} <QTemporaryDir> <QTest>)
    else()
        message(FATAL_ERROR "tamsa_precompile: unknown kind ${kind}")
    endif()
    target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# tamsa_reuse_precompiled(<owner> <target>...): the targets use <owner>'s
# precompiled header (they must be of its kind).
function(tamsa_reuse_precompiled owner)
    if(NOT TAMSA_PCH)
        return()
    endif()
    foreach(target ${ARGN})
        target_precompile_headers(${target} REUSE_FROM ${owner})
    endforeach()
endfunction()
