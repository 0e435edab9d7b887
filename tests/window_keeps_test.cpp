// What the user sees and keeps is what was computed and typed: texts shown
// from their first character, typing that replaces only where it should,
// cells that hold only what a file can carry, Save that gives back all of a
// loaded file, and a window that keyboards, German and dark schemes can use.
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <cmath>

#include "app/toolkit/colours.h"
#include "tests/file_fixture.h"

namespace vektoria {
namespace {

// The cell or edit shows its text from the first character: the caret
// stands at the start with nothing selected, and so does the view.
void ExpectShownFromStart(const QLineEdit* edit) {
    EXPECT_EQ(edit->cursorPosition(), 0) << edit->text().toStdString();
    EXPECT_FALSE(edit->hasSelectedText()) << edit->text().toStdString();
    EXPECT_LE(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 4)
        << "scrolled: " << edit->text().toStdString();
}

TEST_F(FileTest, ResultsAndNamesShowTheirFirstCharacters) {
    const char* constants[] = {"-1234.5678", "-12345.6789", "123456.789",
                               "-0.0001",    "1000000",     "-99999.5"};
    QByteArray file;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c) file += QByteArray(r == c ? "1" : "0") + (c < 5 ? " " : "");
        file += QByteArray("=") + constants[r] + "\r\n";
    }
    const QString longName = QString(60, u'n') + ".txt";
    Put(longName, file);
    Load(longName);
    Click(form->Button1);
    EXPECT_EQ(Column(form->StringGrid3, 0, 6),
              (QStringList{"-1234.5678", "-12345.6789", "123456.7890", "-0.0001", "1000000.0000",
                           "-99999.5000"}));
    for (int r = 0; r < 6; ++r) ExpectShownFromStart(form->StringGrid3->CellEditor(0, r));
    ExpectShownFromStart(form->Edit2);
    ExpectShownFromStart(form->Edit1);
    // A long number typed, then Tab: the cell left behind shows its start.
    Type(form->StringGrid2, 0, 0, "-1234567.891234");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ExpectShownFromStart(form->StringGrid2->CellEditor(0, 0));
}

TEST_F(WindowTest, ClickOnAnotherCellSelectsItsTextAndTypingReplacesIt) {
    Click(form->Button7);
    GridCell* cell = form->StringGrid1->CellEditor(1, 1);
    ASSERT_EQ(cell->text(), "-3");
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(cell->width() - 4, cell->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), cell);
    QTest::keyClicks(cell, "7");
    EXPECT_EQ(form->StringGrid1->Cell(1, 1), "7");
    // Inside the cell being edited a click places the caret.
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(2, cell->height() / 2));
    QTest::keyClicks(cell, "8");
    EXPECT_EQ(form->StringGrid1->Cell(1, 1), "87");
}

TEST_F(WindowTest, ReturningFromAnotherWindowKeepsTextAndCaret) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "a Wayland compositor activates windows on the user's word only";
    Type(form->StringGrid1, 2, 3, "45");
    QWidget other;
    other.resize(100, 100);
    other.show();
    ASSERT_TRUE(Activated(other));
    ASSERT_TRUE(Activated(*form));
    ASSERT_EQ(QApplication::focusWidget(), form->StringGrid1->CellEditor(2, 3));
    QTest::keyClicks(QApplication::focusWidget(), "6");
    EXPECT_EQ(form->StringGrid1->Cell(2, 3), "456");
}

// Pastes `text` into the current cell with its whole text selected.
void Paste(StringGrid* grid, int col, int row, const QString& text) {
    GridCell* cell = grid->CellEditor(col, row);
    cell->setFocus(Qt::OtherFocusReason);
    cell->selectAll();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
}

// Word processors, PDFs and web pages write a minus as a sign of its own:
// typed or pasted, each is the minus a number reads.
TEST_F(WindowTest, EveryWayOfWritingAMinusIsAMinus) {
    const char16_t minuses[] = {0x2212, 0x2012, 0x2013, 0xFE63, 0xFF0D};
    for (char16_t minus : minuses) {
        const QString m(QChar{minus});
        SCOPED_TRACE(static_cast<int>(minus));
        struct Case {
            QString pasted;
            QString kept;
            QString mark;
        };
        const Case cases[] = {
            {m + "5", "-5", ""},
            {"5" + m + "6", "5-6", "Gelesen als 5"},
            {"1,23E" + m + "05", "1.23E-05", ""},
            {m + "1.234,5\t2", "-1234.5", ""},
        };
        for (const Case& c : cases) {
            Paste(form->StringGrid1, 0, 0, c.pasted);
            EXPECT_EQ(form->StringGrid1->Cell(0, 0), c.kept);
            EXPECT_EQ(form->StringGrid1->CellEditor(0, 0)->Mark(), c.mark);
        }
        // Typed, in a cell of its own.
        Type(form->StringGrid2, 0, 0, "");
        form->StringGrid2->CellEditor(0, 0)->selectAll();
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, m,
                            Qt::NoModifier);
        QTest::keyClicks(QApplication::focusWidget(), "7");
        EXPECT_EQ(form->StringGrid2->Cell(0, 0), "-7");
    }
}

TEST_F(FileTest, TypedAndPastedTextsHoldOnlyWhatAFileCarries) {
    struct Case {
        QString pasted;
        QString kept;
    };
    const Case cases[] = {
        {"1.5\n", "1.5"},
        {"-2\r\n", "-2"},
        {"2\u20AC", "2"},
        {QString("3") + QChar(26) + "4", "34"},
        {"\u00E9t\u00E9", "\u00E9t\u00E9"},
        {"\u20AC5", "5"},
    };
    for (const Case& c : cases) {
        Paste(form->StringGrid1, 0, 0, c.pasted);
        EXPECT_EQ(form->StringGrid1->Cell(0, 0), c.kept) << c.pasted.toStdString();
        EXPECT_EQ(form->StringGrid1->CellEditor(0, 0)->text(), c.kept);
    }
    // Typed characters without an 8-bit code are dropped as well.
    Type(form->StringGrid2, 0, 0, "7");
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                        QStringLiteral("\u20AC"), Qt::NoModifier);
    EXPECT_EQ(form->StringGrid2->Cell(0, 0), "7");
    // What Save writes reads back as the same system.
    Paste(form->StringGrid1, 0, 0, "1.5\r\n");
    Save("pasted.txt");
    EXPECT_EQ(Bytes("pasted.txt"), "1.5=7\r\n");
    // A file's texts keep every byte: a tab inside a token stays.
    Put("tab.txt", "1\t2=3\r\n");
    Load("tab.txt");
    EXPECT_EQ(form->StringGrid1->Cell(0, 0), "1\t2");
}

TEST_F(WindowTest, PastedBlockFillsCellsRightAndDownWithinTheGrid) {
    Paste(form->StringGrid1, 4, 4, "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n");
    StringGrid* g = form->StringGrid1;
    EXPECT_EQ(g->Cell(4, 4), "1");
    EXPECT_EQ(g->Cell(5, 4), "2");
    EXPECT_EQ(g->Cell(4, 5), "4");
    EXPECT_EQ(g->Cell(5, 5), "5");
    // Beyond the shown cells the block is dropped, the hidden cells untouched.
    EXPECT_EQ(g->Cell(6, 4), "");
    EXPECT_EQ(g->Cell(4, 6), "");
    EXPECT_EQ(g->CellEditor(5, 5)->text(), "5");
    EXPECT_EQ(QApplication::focusWidget(), g->CellEditor(4, 4));
}

TEST_F(FileTest, SaveGivesBackEveryEquationThatLoadBroughtIn) {
    Put("ten.txt", Fixture("ten_by_ten.txt"));
    Load("ten.txt");
    EXPECT_EQ(Store.LastRow, 9);
    EXPECT_EQ(Store.LastCol, 9);
    Save("copy.txt");
    EXPECT_EQ(Bytes("copy.txt"), Fixture("ten_by_ten.txt"));
    // Nothing of it stays behind for Clear, Demo or the next Save.
    Click(form->Button2);
    Click(form->Button7);
    Save("demo.txt");
    EXPECT_EQ(Bytes("demo.txt"), Fixture("demo.txt"));
}

TEST_F(WindowTest, CtrlTabLeavesTheGridAndReturnClicksAButton) {
    GridCell* first = form->StringGrid1->CellEditor(3, 2);
    first->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(first, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->StringGrid2->CellEditor(0, 0));
    // The disabled results are passed over.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(form->StringGrid2->isAncestorOf(QApplication::focusWidget()));
    // Return and Enter on a focused button click it.
    form->Button7->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->Button7, Qt::Key_Return);
    EXPECT_EQ(form->StringGrid1->Cell(1, 1), "-3");
    form->Button1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->Button1, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(Column(form->StringGrid3, 0, 3), kDemoResults);
}

TEST_F(WindowTest, TheCellsContextMenuSpeaksGerman) {
    const std::unique_ptr<QMenu> menu = form->StringGrid1->CellEditor(0, 0)->ContextMenu();
    QStringList texts;
    QStringList keys;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        texts << action->text().remove(u'&').section(u'\t', 0, 0);
        keys << action->text().section(u'\t', 1);
    }
    EXPECT_TRUE(texts.contains("Rückgängig")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Einfügen")) << texts.join('|').toStdString();
    EXPECT_FALSE(texts.contains("Paste")) << texts.join('|').toStdString();
    // The key names come from the program's own catalogue, not Qt's.
    EXPECT_TRUE(keys.contains("Strg+V")) << keys.join('|').toStdString();
    EXPECT_FALSE(keys.join('|').contains("Ctrl")) << keys.join('|').toStdString();
    EXPECT_EQ(form->CopyResultsAction->shortcut().toString(QKeySequence::NativeText),
              "Strg+Umschalt+C");
}

// Every text of the window against its own background.
void ExpectEveryTextReadable(TForm1& form) {
    const QColor windowBackground = form.palette().color(form.backgroundRole());
    for (QWidget* w : form.findChildren<QWidget*>()) {
        const QPalette::ColorGroup group = w->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QPalette& pal = w->palette();
        QColor text, background;
        if (qobject_cast<QLineEdit*>(w)) {
            text = pal.color(group, QPalette::Text);
            background = pal.color(group, QPalette::Base);
        } else if (qobject_cast<QPushButton*>(w)) {
            text = pal.color(group, QPalette::ButtonText);
            background = pal.color(group, QPalette::Button);
        } else if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) ||
                   qobject_cast<QGroupBox*>(w)) {
            text = pal.color(group, QPalette::WindowText);
            background = windowBackground;
        } else {
            continue;
        }
        EXPECT_GE(Contrast(text, background), 4.5)
            << w->objectName().toStdString() << " " << w->metaObject()->className() << " "
            << text.name().toStdString() << " on " << background.name().toStdString();
    }
}

TEST(Colours, EveryTextReadsUnderLightAndDarkSchemes) {
    UnderLightAndDarkSchemes([](TForm1& form) {
        form.FormActivate();
        form.Button7Click();
        form.Button1Click();
        ExpectEveryTextReadable(form);
    });
}

// The width a title bar needs for a caption: a bold title font a fifth
// larger than the program's, and about 100 px of icon, buttons and margins.
int TitleBarNeeds(const QString& caption) {
    QFont title = QApplication::font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.2);
    return QFontMetrics(title).horizontalAdvance(caption) + 100;
}

TEST(Boxes, AreAtLeastAsWideAsTheirCaptions) {
    SetDialogs(nullptr);  // the real boxes
    int width = 0;
    const auto measureAndClose = [&width] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        width = box->frameGeometry().width();
        if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
    };
    QTimer::singleShot(0, measureAndClose);
    Dialogs().ShowMessage(QStringLiteral("OK"));
    EXPECT_GE(width, TitleBarNeeds(kApplicationTitle));
    QTimer::singleShot(0, measureAndClose);
    Dialogs().ShowFaultReport(QStringLiteral("E/A-Fehler 5."));
    EXPECT_GE(width, TitleBarNeeds(kApplicationTitle));
    QTimer::singleShot(0, measureAndClose);
    Dialogs().PromptName(QStringLiteral("GLS-Datei speichern"),
                         QStringLiteral("Bitte Dateinamen angeben:"), QStringLiteral("Gls.txt"));
    EXPECT_GE(width, TitleBarNeeds(QStringLiteral("GLS-Datei speichern")));
}

}  // namespace
}  // namespace vektoria
