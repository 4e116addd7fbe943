#pragma once

// The reference window's controls, found as a person's script would find
// them: by their object names. `NameEF(window)` is the window's NameEF, for
// a window given as a pointer, a reference, a QPointer or a test's
// ReferenceWindow.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWidget>

#include <type_traits>

namespace testsupport {

class ReferenceWindow;

namespace controls {

inline const QWidget* asWidget(const QWidget* window) {
    return window;
}
inline const QWidget* asWidget(const QWidget& window) {
    return &window;
}
template <class T> const QWidget* asWidget(const QPointer<T>& window) {
    return window.data();
}
const QWidget* asWidget(const ReferenceWindow& window);

// The control of this name and type; a missing one ends the test run with
// its name, rather than crashing on a null pointer later.
template <class Control> Control* find(const QWidget* window, const char* name) {
    if (!window)
        qFatal("No window to find the control %s in", name);
    auto* control = window->findChild<Control*>(QLatin1String(name));
    if (!control)
        qFatal("The window has no control %s", name);
    return control;
}

} // namespace controls

} // namespace testsupport

// Type names a type here, which parentheses would break.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define TAMSA_WINDOW_CONTROL(Type, Name)                                                           \
    template <class Window> Type* Name(const Window& window) {                                     \
        return testsupport::controls::find<Type>(testsupport::controls::asWidget(window), #Name);  \
    }
// NOLINTEND(bugprone-macro-parentheses)

TAMSA_WINDOW_CONTROL(QGroupBox, ReferenceGroupBox)
TAMSA_WINDOW_CONTROL(QLineEdit, NameEF)
TAMSA_WINDOW_CONTROL(QLineEdit, ClassifyEF)
TAMSA_WINDOW_CONTROL(QPlainTextEdit, AbstractEF)
TAMSA_WINDOW_CONTROL(QPlainTextEdit, StructureEF)
TAMSA_WINDOW_CONTROL(QPlainTextEdit, ExplanationEF)
TAMSA_WINDOW_CONTROL(QPlainTextEdit, ExsampleEF)
TAMSA_WINDOW_CONTROL(QCheckBox, Mrc3000CB)
TAMSA_WINDOW_CONTROL(QCheckBox, Mrc2000CB)
TAMSA_WINDOW_CONTROL(QLabel, StaticText1)
TAMSA_WINDOW_CONTROL(QLabel, StaticText2)
TAMSA_WINDOW_CONTROL(QLabel, StaticText3)
TAMSA_WINDOW_CONTROL(QLabel, StaticText4)
TAMSA_WINDOW_CONTROL(QLabel, StaticText5)
TAMSA_WINDOW_CONTROL(QLabel, StatCommandNumber)
TAMSA_WINDOW_CONTROL(QTreeView, CommandLB)
TAMSA_WINDOW_CONTROL(QPushButton, DeleteCmd)
TAMSA_WINDOW_CONTROL(QPushButton, SaveCmd)
TAMSA_WINDOW_CONTROL(QPushButton, NewCmd)
TAMSA_WINDOW_CONTROL(QComboBox, SearchOption)
TAMSA_WINDOW_CONTROL(QComboBox, SearchBy)
TAMSA_WINDOW_CONTROL(QLineEdit, CommandSearchFor)
TAMSA_WINDOW_CONTROL(QToolButton, BevelButton1)
TAMSA_WINDOW_CONTROL(QLabel, StaticText6)
TAMSA_WINDOW_CONTROL(QPushButton, EditCmd)
TAMSA_WINDOW_CONTROL(QLabel, StaticText7)
TAMSA_WINDOW_CONTROL(QPushButton, PushButton1)
TAMSA_WINDOW_CONTROL(QTextEdit, CmdEF)

#undef TAMSA_WINDOW_CONTROL
