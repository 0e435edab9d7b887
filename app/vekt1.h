// The main window, the program's one equation store, the transfers between
// grids and store, and the commands.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QUndoStack>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/toolkit/string_grid.h"
#include "app/toolkit/text_file.h"
#include "app/vekt1_check.h"
#include "numtext/numtext.h"
#include "solver/equation_store.h"

namespace vektoria {

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);

    StringGrid* StringGrid1;  // coefficients
    StringGrid* StringGrid2;  // constants
    StringGrid* StringGrid3;  // results
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QCheckBox* CheckBox1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* Button7;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox2;
    QGroupBox* GroupBox3;
    QGroupBox* GroupBox4;
    QGroupBox* GroupBox5;
    QGroupBox* GroupBox6;
    QLabel* Label1;
    QLabel* Label2;
    // The user's edits of the input grids, one history for the window.
    QUndoStack* History;
    // "Ergebnisse kopieren": every result of the last solve to the clipboard.
    QAction* CopyResultsAction;
    // The results against the exact solution of what the last solve read.
    std::unique_ptr<ResultsCheck> Check;

  public slots:
    void Button7Click();  // Demo
    void Button5Click();  // close
    void Button4Click();  // Load
    void Button1Click();  // Solve
    void Button2Click();  // Clear
    void Button3Click();  // Save
    void FormActivate();

  protected:
    // Ctrl+Tab and Ctrl+Shift+Tab move between the controls, also out of
    // a grid, where Tab stays among the cells.
    void keyPressEvent(QKeyEvent* event) override;
    // The results grid is disabled and gets no menu of its own: a right
    // click over it or its frame offers the copy here.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Fits the outer size once a frame asked for has been painted.
    void paintEvent(QPaintEvent* event) override;

  private:
    // Runs a command in the guard, then brings the tooltips up to date.
    void Run(const std::function<void()>& command);
    void MoveToNextControl(bool next);
    // Where the window system reports a frame, the frame and the window
    // together take the window's outer size of 660 x 303.
    void FitOuterSize();
    void FitOuterSizeSoon();
    bool fitAfterPaint_ = false;
};

// The application title: caption of every box, name of the program.
inline const QString kApplicationTitle = QStringLiteral("Zivavudirarariv");

// The window; set when it is created.
extern TForm1* Form1;

// Makes `form` the program's window (Form1) for as long as it lives.
class FormInUse {
  public:
    explicit FormInUse(TForm1& form) { Form1 = &form; }
    ~FormInUse() { Form1 = nullptr; }
    FormInUse(const FormInUse&) = delete;
    FormInUse& operator=(const FormInUse&) = delete;
};
// The one system of equations of the run, zeroed at start.
extern EquationStore Store;
// The one equation file variable: at most one file is open, and none
// between commands.
extern TextFile EquationFile;

// Cell texts become bytes of the program's 8-bit character set
// (ISO-8859-1); a character without such a code becomes '?'.
[[nodiscard]] std::string ToBytes(const QString& text);
[[nodiscard]] QString FromBytes(std::string_view bytes);

// The edits show their text in capitals.
void SetEditText(QLineEdit& edit, const QString& text);

void ShowNotice();
// What a cell's text is marked with when it is not read whole as a number
// ("Gelesen als 15"), or "" when it is; the same from the text's reading.
[[nodiscard]] QString CellMark(QByteArrayView text);
[[nodiscard]] QString ReadingMark(const NumberReading& reading);
void CopyResults();
// The tooltips that tell what the grids hold beyond what they show.
void ShowGridTooltips();
void ReadGrids();
void ShowEchelon(const EquationStore& store);
void ShowResult(int32_t row, double value);
void ClearInputGrids();
void ClearResults();
void LoadDemoData();
void ReadEquationFile(const QString& name);
void WriteEquationFile(const QString& name);

}  // namespace vektoria
