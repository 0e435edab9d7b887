#include "app/vekt1.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QWindow>
#include <algorithm>
#include <iterator>
#include <utility>

#include "app/toolkit/command.h"
#include "app/toolkit/controls.h"
#include "app/toolkit/dialogs.h"
#include "app/toolkit/first_activation.h"
#include "app/toolkit/gnumeric_column.h"
#include "app/toolkit/pasted_text.h"
#include "app/toolkit/sylk.h"
#include "eqfile/file_characters.h"
#include "fparith/arith_fault.h"
#include "numtext/numtext.h"
#include "solver/solver.h"

namespace vektoria {

TForm1* Form1 = nullptr;
EquationStore Store{};

namespace {

constexpr int kClientWidth = 652;
constexpr int kClientHeight = 276;
constexpr int kOuterWidth = 660;
constexpr int kOuterHeight = 303;
// Solve reads the rows and columns up to and including the grid's count:
// one beyond what the six-row grids show.
constexpr int kTransferSize = 7;
constexpr int kEchelonWidth = 8;

// The notice shown in Edit1, every character code raised by 6.
constexpr char kStoredNotice[] =
    "\x2E\x69\x2F\x26\x5C\x6B\x71\x7A\x75\x78\x6F\x67\x33\x5A\x6B\x67\x73\x32\x26";
const QString kNoticeDate = QStringLiteral("Mai 07");

// What the solver needs of the window.
class WindowSolverView : public SolverView {
  public:
    bool EchelonWanted() override { return Form1->CheckBox1->isChecked(); }
    void ShowEchelon(const EquationStore& store) override { vektoria::ShowEchelon(store); }
    void ShowResult(int32_t row, double value) override {
        vektoria::ShowResult(row, value);
        // Back-substitution runs from the last row up.
        if (lastShown_ < 0) lastShown_ = row;
        firstShown_ = row;
    }
    void ShowMessage(const std::string& text) override {
        refused_ = true;
        Dialogs().ShowMessage(QString::fromStdString(text));
    }

    // The store and the texts as the solve found them go to the exact
    // check, unless the solver refused the system's extents.
    void Done(const EquationStore& entered, const SolvedTexts& typed, SolveEnd end) const {
        if (refused_) return;
        Form1->Check->Record(entered, typed, end, firstShown_, lastShown_);
    }

  private:
    int firstShown_ = -1;
    int lastShown_ = -1;
    bool refused_ = false;
};

QString NumberText(double value, int width) {
    return FromBytes(NumberToText(value, width, kShownDecimals));
}

// The number of a cell, read from its bytes.
double CellNumber(const StringGrid& grid, int col, int row) {
    const QByteArray bytes = grid.CellLatin1(col, row);
    return TextToNumber(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

// "x1" to "x6", "Gleichung 1" to "Gleichung 6": the grids' headers.
QStringList Numbered(const QString& pattern) {
    QStringList texts;
    for (int i = 1; i <= 6; ++i) texts << pattern.arg(i);
    return texts;
}

// The coefficient grid shows 6 × 6 of the system it holds.
QString FactorsTooltip() {
    QString tooltip = QStringLiteral("Faktoren");
    const StringGrid& factors = *Form1->StringGrid1;
    const QSize held = factors.HeldExtent();
    const int rows = std::max(held.height(), Form1->StringGrid2->HeldExtent().height());
    const int cols = held.width();
    if (rows <= factors.RowCount() && cols <= factors.ColCount()) return tooltip;
    return QStringLiteral("%1: %2 × %3, sichtbar %4 × %5")
        .arg(tooltip)
        .arg(rows)
        .arg(cols)
        .arg(factors.RowCount())
        .arg(factors.ColCount());
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    // Arithmetic faults carry the program's own texts into the fault report.
    AddOwnFaultType<ArithFault>();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vektoria"));
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    resize(kClientWidth, kClientHeight);
    setMinimumSize(kClientWidth, kClientHeight);  // never smaller than the layout
    SetBoxFont(font());

    // The frames first, so that the controls are drawn above them.
    GroupBox1 = MakeGroupBox(this, "GroupBox1", QStringLiteral(" Berechne GLS "), 8, 0, 641, 265);
    GroupBox4 = MakeGroupBox(this, "GroupBox4", QStringLiteral(" Faktoren "), 8, 32, 409, 177);
    GroupBox5 = MakeGroupBox(this, "GroupBox5", QStringLiteral(" Konstanten "), 440, 32, 73, 177);
    GroupBox6 = MakeGroupBox(this, "GroupBox6", QStringLiteral(" Ergebnis "), 568, 32, 81, 177);
    GroupBox2 = MakeGroupBox(this, "GroupBox2", QStringLiteral(" GLS ... "), 8, 208, 409, 57);
    GroupBox3 = MakeGroupBox(this, "GroupBox3", QString(), 416, 208, 233, 57);

    const QStringList unknowns = Numbered(QStringLiteral("x%1"));
    const QStringList equations = Numbered(QStringLiteral("Gleichung %1"));
    StringGrid1 = MakeGrid(this, "StringGrid1", 6, QStringLiteral("Faktoren"), 16, 48, 393, 153,
                           unknowns, equations);
    StringGrid2 = MakeGrid(this, "StringGrid2", 1, QStringLiteral("Konstanten"), 448, 48, 57, 153,
                           {QStringLiteral("Konstante")}, equations);
    StringGrid3 = MakeGrid(this, "StringGrid3", 1, QStringLiteral("Ergebnisse"), 576, 48, 65, 153,
                           {QStringLiteral("Ergebnis")}, unknowns);
    MakeResultsReadable(*StringGrid3);
    Check = std::make_unique<ResultsCheck>(*StringGrid1, *StringGrid2, *StringGrid3);
    History = new QUndoStack(this);
    for (StringGrid* input : {StringGrid1, StringGrid2}) {
        input->SetHistory(History);
        input->SetCellCheck(CellMark);
        input->SetInputFilter(CellMayHold);
        connect(input, &StringGrid::CellsEdited, this,
                [this] { RunCommand([this] { Check->InputsEdited(); }); });
    }
    Button1 = MakeButton(this, "Button1", QStringLiteral("Löse >"), QStringLiteral("Berechnen"),
                         520, 128, 41, 25, QStringLiteral("Lösen"));
    Button2 = MakeButton(this, "Button2", QStringLiteral("Matrix löschen"), QStringLiteral("Clear"),
                         96, 240, 81, 17);
    Button3 = MakeButton(this, "Button3", QStringLiteral("Speichern"), QStringLiteral("Sichern"),
                         16, 240, 81, 17);
    Button4 = MakeButton(this, "Button4", QStringLiteral("Laden"), QStringLiteral("Öffnen"), 16,
                         224, 81, 17);
    Button5 = MakeButton(this, "Button5", QStringLiteral("X"), QStringLiteral("Tschüss!"), 632, 8,
                         17, 17, QStringLiteral("Schließen"));
    CheckBox1 = Place<FocusMarked<QCheckBox>>(this, "CheckBox1", 240, 216, 161, 17);
    CheckBox1->setText(QStringLiteral("Gestaffelte Matrix ausgeben"));
    CheckBox1->setToolTip(QStringLiteral("Übersicht"));
    CheckBox1->setAccessibleName(CheckBox1->text());
    Edit1 = MakeEdit(this, "Edit1", QStringLiteral("Copyright"), QStringLiteral("Hinweis"),
                     QPalette::Button, 424, 224, 217, 21);
    Edit2 = MakeEdit(this, "Edit2", QStringLiteral("Offene Datei"), QStringLiteral("Offene Datei"),
                     QPalette::Midlight, 240, 240, 153, 21);
    SetEditText(*Edit2, QStringLiteral("Unbenannt"));
    Button7 = MakeButton(this, "Button7", QStringLiteral("Demo"), QString(), 96, 224, 81, 17);
    Label1 = Place<QLabel>(this, "Label1", 208, 240, 28, 13);
    Label1->setText(QStringLiteral("Datei:"));
    Label2 = Place<QLabel>(this, "Label2", 424, 128, 9, 19);
    Label2->setText(QStringLiteral("="));
    Label2->setFont(FontOf(16, true));

    // The tab order of the form, grids first; Qt passes over the disabled controls.
    QWidget* const tabOrder[] = {StringGrid1, StringGrid2, StringGrid3, Button1, Button2, Button3,
                                 Button4,     Button5,     CheckBox1,   Edit1,   Edit2,   Button7};
    for (size_t i = 0; i + 1 < std::size(tabOrder); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    CopyResultsAction = new QAction(QStringLiteral("Ergebnisse kopieren"), this);
    CopyResultsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    CopyResultsAction->setShortcutContext(Qt::WindowShortcut);
    CopyResultsAction->setEnabled(false);
    addAction(CopyResultsAction);
    connect(CopyResultsAction, &QAction::triggered, this, [this] { Run(CopyResults); });
    // The first activation's effects come as soon as the window is seen:
    // a window manager or compositor may be slow to activate a new window,
    // or never do.  The frame may be known only once the window is active.
    OnFirstSight(*this, [this] {
        FitOuterSizeSoon();
        FormActivate();
    });
    OnFirstActivation(*this, [this] { FitOuterSizeSoon(); });
}

// Once the next frame is on screen: a Wayland compositor learns the
// window's size from its first frame, and a new minimum size sent before
// it meets a surface without one (mutter warns of an invalid window
// geometry, and means to end such clients).  A frame is handed over right
// after the window is painted.
void TForm1::FitOuterSizeSoon() {
    fitAfterPaint_ = true;
    update();
}

void TForm1::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!std::exchange(fitAfterPaint_, false)) return;
    QMetaObject::invokeMethod(this, &TForm1::FitOuterSize, Qt::QueuedConnection);
}

void TForm1::FitOuterSize() {
    const QWindow* handle = windowHandle();
    // The offscreen platform reports a frame that no one draws.
    if (!handle || QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    const QMargins frame = handle->frameMargins();
    if (frame.isNull()) return;  // no frame: the client area keeps its size
    const QSize client(kOuterWidth - frame.left() - frame.right(),
                       kOuterHeight - frame.top() - frame.bottom());
    setMinimumSize(client);
    resize(client);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        MoveToNextControl(!back);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    if (!GroupBox6->geometry().contains(event->pos())) return QWidget::contextMenuEvent(event);
    QMenu menu;
    menu.addAction(CopyResultsAction);
    menu.exec(event->globalPos());
}

void TForm1::Run(const std::function<void()>& command) {
    RunCommand(command);
    ShowGridTooltips();
}

// Ctrl+Tab: the next control in the window's focus chain that takes the
// focus, passing over the cells of the grid that has it.
void TForm1::MoveToNextControl(bool next) {
    QWidget* from = focusWidget();
    if (!from) return;
    const StringGrid* grid = qobject_cast<StringGrid*>(from->parentWidget());
    QWidget* w = from;
    for (;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w == from) return;
        if (grid && grid->isAncestorOf(w)) continue;
        if (!w->isEnabled() || !w->isVisible() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (auto* target = qobject_cast<StringGrid*>(w->parentWidget())) w = target;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

void TForm1::FormActivate() {
    ShowNotice();
    StringGrid3->setFocus();
    StringGrid3->setEnabled(false);
    StringGrid2->setFocus();
    StringGrid1->setFocus();
}

void TForm1::Button5Click() { close(); }

void TForm1::Button1Click() {
    Run([] {
        ReadGrids();
        const EquationStore entered = Store;
        const SolvedTexts typed = Form1->Check->InputTexts();
        WindowSolverView view;
        try {
            SolveSystem(Store, view);
        } catch (const ArithFault& fault) {
            const bool zeroPivot = fault.Kind() == ArithKind::DivisionByZero;
            view.Done(entered, typed, zeroPivot ? SolveEnd::DivisionByZero : SolveEnd::OtherFault);
            throw;
        } catch (...) {
            view.Done(entered, typed, SolveEnd::OtherFault);
            throw;
        }
        view.Done(entered, typed, SolveEnd::Solved);
    });
}

void TForm1::Button2Click() {
    Run([] {
        ClearInputGrids();
        ClearResults();
        Store.LastCol = 0;
        Store.LastRow = 0;
    });
}

void TForm1::Button7Click() { Run(LoadDemoData); }

std::string ToBytes(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FromBytes(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void SetEditText(QLineEdit& edit, const QString& text) {
    edit.setText(text.toUpper());
    edit.setCursorPosition(0);  // shown from its first character, cut at the right edge
}

void ShowNotice() {
    QByteArray notice(kStoredNotice);
    for (char& ch : notice) ch = static_cast<char>(static_cast<unsigned char>(ch) - 6);
    SetEditText(*Form1->Edit1, QString::fromLatin1(notice) + kNoticeDate);
}

QString CellMark(QByteArrayView text) {
    return ReadingMark(ReadNumber(std::string_view(text.data(), static_cast<size_t>(text.size()))));
}

QString ReadingMark(const NumberReading& reading) {
    if (reading.overflow) return QStringLiteral("Gelesen als: Gleitkommaüberlauf");
    if (reading.wellFormed) return {};
    return QStringLiteral("Gelesen als ") + FromBytes(ShortestNumberText(reading.value));
}

void CopyResults() {
    const QStringList results = Form1->Check->LastResults();
    if (results.isEmpty()) return;
    // The texts, and for spreadsheets the numbers as such: SYLK for Calc,
    // Gnumeric's own XML for Gnumeric, which reads a text by its locale.
    auto* data = new QMimeData;
    data->setText(results.join(u'\n') + u'\n');
    data->setData(QString::fromLatin1(kSylkType), SylkColumn(results));
    data->setData(QString::fromLatin1(kGnumericType), GnumericColumn(results));
    QGuiApplication::clipboard()->setMimeData(data);
}

void ShowGridTooltips() {
    Form1->Check->Show();
    Form1->CopyResultsAction->setEnabled(!Form1->Check->LastResults().isEmpty());
    Form1->StringGrid1->setToolTip(FactorsTooltip());
}

void ReadGrids() {
    StringGrid& factors = *Form1->StringGrid1;
    StringGrid& constants = *Form1->StringGrid2;
    for (int r = 0; r < kTransferSize; ++r) {
        for (int c = 0; c < kTransferSize; ++c) {
            Store.Factors[r][c] = CellNumber(factors, c, r);
            if (factors.CellSize(c, r) > 0) {  // a lone blank counts too
                if (r > Store.LastRow) Store.LastRow = r;
                if (c > Store.LastCol) Store.LastCol = c;
            }
        }
    }
    for (int r = 0; r < kTransferSize; ++r) Store.Constants[r] = CellNumber(constants, 0, r);
}

void ShowEchelon(const EquationStore& store) {
    const int32_t n = store.LastRow;
    for (int32_t r = 0; r <= n; ++r)
        for (int32_t c = 0; c <= n; ++c)
            Form1->StringGrid1->SetCell(c, r, NumberText(store.Factors[r][c], kEchelonWidth));
    for (int32_t r = 0; r <= n; ++r)
        Form1->StringGrid2->SetCell(0, r, NumberText(store.Constants[r], kEchelonWidth));
}

void ShowResult(int32_t row, double value) {
    Form1->StringGrid3->SetCell(0, row, NumberText(value, kResultWidth));
}

// Every cell that a file can fill, so that nothing of an earlier file stays
// behind to be saved again.
void ClearInputGrids() {
    StringGrid& factors = *Form1->StringGrid1;
    for (int c = 0; c < StoreCapacity; ++c)
        for (int r = 0; r < StoreCapacity; ++r) factors.SetCell(c, r, QString());
    StringGrid& constants = *Form1->StringGrid2;
    for (int r = 0; r < StoreCapacity; ++r) constants.SetCell(0, r, QString());
}

// Every row a solve can fill, so that no result of an earlier system is
// left to be read or copied.
void ClearResults() {
    StringGrid& results = *Form1->StringGrid3;
    for (int r = 0; r < StoreCapacity; ++r) {
        results.SetCell(0, r, QString());
        Store.Results[r] = 0.0;
    }
    Form1->Check->Forget();
}

void LoadDemoData() {
    ClearResults();
    ClearInputGrids();
    SetEditText(*Form1->Edit2, QStringLiteral("Demo-Daten!"));
    Store.LastCol = 2;
    Store.LastRow = 2;
    struct DemoCell {
        StringGrid* grid;
        int col;
        int row;
        const char* text;
    };
    StringGrid* f = Form1->StringGrid1;
    StringGrid* k = Form1->StringGrid2;
    const DemoCell cells[] = {{f, 0, 0, "1"},  {f, 0, 1, "2"},  {f, 0, 2, "4"}, {f, 1, 0, "1"},
                              {f, 1, 1, "-3"}, {f, 1, 2, "-5"}, {f, 2, 0, "1"}, {f, 2, 1, "-1"},
                              {f, 2, 2, "-1"}, {k, 0, 0, "3"},  {k, 0, 1, "2"}, {k, 0, 2, "1"}};
    for (const DemoCell& cell : cells)
        cell.grid->SetCell(cell.col, cell.row, QString::fromLatin1(cell.text));
}

}  // namespace vektoria
