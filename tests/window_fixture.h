// A fresh main window per test, with the program's boxes answered by a
// script instead of a user.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QPalette>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

#include "app/toolkit/dialogs.h"
#include "app/vekt1.h"
#include "tests/support/scripted_dialogs.h"

// Failing comparisons of texts show the texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace vektoria {

// A dark colour scheme as a platform theme or a user sets it (Qt 6.4 has
// no colour-scheme API): for the tests of contrast and visibility.
inline QPalette DarkScheme() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 45));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Mid, QColor(60, 60, 60));
    dark.setColor(QPalette::Midlight, QColor(70, 70, 70));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    return dark;
}

// Activates a window and waits until it is the active one.  Where the
// platform cannot activate windows itself (Wayland), the compositor does so
// once the window is on screen, and gives it the keyboard after that.
inline bool Activated(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitFor(
        [&window] {
            return window.isActiveWindow() &&
                   QGuiApplication::focusWindow() == window.windowHandle();
        },
        5000);
}

// Acts on the program's next box once it is shown: the box's own event
// loop holds the caller, so the watch is set before the box is opened.
inline void OnNextBox(std::function<void(QDialog&)> act, int delay = 0) {
    QTimer::singleShot(delay, [act = std::move(act)]() mutable {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box && box->isVisible())
            act(*box);
        else
            OnNextBox(std::move(act), 10);
    });
}

// qt6ct's scheme "darker" as it ships, role by role: its buttons are
// lighter than the window, and its Shadow is light.
inline QPalette DarkerScheme() {
    const char* const colours[] = {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e",
                                   "#4a4947", "#ffffff", "#ffffff", "#ffffff", "#3d3d3d",
                                   "#222020", "#e7e4e0", "#12608a", "#f9f9f9", "#0986d3",
                                   "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff"};
    QPalette darker;
    for (int role = 0; role < static_cast<int>(std::size(colours)); ++role)
        darker.setColor(static_cast<QPalette::ColorRole>(role), QColor(colours[role]));
    darker.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 128));
    darker.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    darker.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    darker.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    return darker;
}

// Runs `check` on a fresh, shown window under the light scheme and then the
// two dark ones; the application's palette is put back afterwards.
template <class Check>
void UnderLightAndDarkSchemes(Check check) {
    const QPalette saved = QApplication::palette();
    const std::pair<const char*, QPalette> schemes[] = {
        {"light", saved}, {"dark", DarkScheme()}, {"darker", DarkerScheme()}};
    for (const auto& [name, palette] : schemes) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        auto form = std::make_unique<TForm1>();
        const FormInUse inUse(*form);
        form->show();
        check(*form);
    }
    QApplication::setPalette(saved);
}

// The demonstration system's results as the results grid shows them.
inline const QStringList kDemoResults{"6.0000", "6.5000", "-9.5000"};

class WindowTest : public testing::Test {
  protected:
    void SetUp() override {
        Store = EquationStore{};
        SetDialogs(&dialogs);
        form = std::make_unique<TForm1>();
        inUse.emplace(*form);
        form->show();
        ASSERT_TRUE(Activated(*form));
    }

    void TearDown() override {
        SetDialogs(nullptr);
        inUse.reset();
        form.reset();
    }

    // Types into a cell as the user would: enter the cell, then the keys.
    static void Type(StringGrid* grid, int col, int row, const QString& text) {
        GridCell* cell = grid->CellEditor(col, row);
        cell->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(cell, text);
    }

  public:
    static void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton); }

    static QStringList Column(StringGrid* grid, int col, int rows) {
        QStringList texts;
        for (int r = 0; r < rows; ++r) texts << grid->Cell(col, r);
        return texts;
    }

    ScriptedDialogs dialogs;
    std::unique_ptr<TForm1> form;
    std::optional<FormInUse> inUse;
};

}  // namespace vektoria
