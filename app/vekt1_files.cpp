// The Load and Save commands and the equation file's reader and writer.
#include <cstring>
#include <string>
#include <vector>

#include "app/toolkit/cell_text.h"
#include "app/toolkit/dialogs.h"
#include "app/toolkit/text_file.h"
#include "app/vekt1.h"
#include "eqfile/equation_reader.h"
#include "eqfile/equation_writer.h"
#include "eqfile/file_characters.h"
#include "eqfile/line_reader.h"

namespace vektoria {

namespace {

const QString kPromptLine = QStringLiteral("Bitte Dateinamen angeben:");
const QString kDefaultName = QStringLiteral("Gls.txt");
constexpr size_t kReadBuffer = size_t{64} << 10;

// The file's tokens go into the input grids.
class GridSink : public CellSink {
  public:
    void SetCoefficient(int col, int row, std::string_view text,
                        const NumberReading& reading) override {
        Form1->StringGrid1->SetCellLatin1(col, row, FreshBytes(text), ReadingMark(reading));
    }
    void SetConstant(int row, std::string_view text, const NumberReading& reading) override {
        Form1->StringGrid2->SetCellLatin1(0, row, FreshBytes(text), ReadingMark(reading));
    }
};

std::string CellBytes(const StringGrid& grid, int col, int row) {
    const QByteArray bytes = grid.CellLatin1(col, row);
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

// Leaving the prompt without "OK" ends Load and Save with nothing changed.
void TForm1::Button4Click() {
    Run([] {
        const auto name =
            Dialogs().PromptName(QStringLiteral("GLS-Datei einlesen"), kPromptLine, kDefaultName);
        if (name) ReadEquationFile(*name);
    });
}

void TForm1::Button3Click() {
    Run([] {
        const auto name =
            Dialogs().PromptName(QStringLiteral("GLS-Datei speichern"), kPromptLine, kDefaultName);
        if (name) WriteEquationFile(*name);
    });
}

TextFile EquationFile;

// Open, read the lines, close, lower the extents.  Nothing changes before
// the file is open: a name that cannot be opened loses no typed work.
void ReadEquationFile(const QString& name) {
    if (!EquationFile.OpenRead(name)) {
        Dialogs().ShowMessage(QStringLiteral("Datei nicht vorhanden!"));
        return;
    }
    CloseOnFault closer(EquationFile);
    ClearInputGrids();
    ClearResults();
    SetEditText(*Form1->Edit2, name);
    const LoadBounds bounds;
    LineReader lines(
        [](char* buffer, size_t capacity) { return EquationFile.Read(buffer, capacity); },
        kReadBuffer, bounds.fileBytes);
    GridSink sink;
    const ReadOutcome outcome = ReadEquationLines(lines, Store, sink, bounds);
    EquationFile.Close();
    LowerExtents(Store);
    // A larger system must not pass for the part of it that fitted.
    if (outcome == ReadOutcome::TooLarge) Dialogs().ShowMessage(QStringLiteral("Datei zu groß!"));
}

namespace {

// Every row that a file can fill, each cell's text as the file carries it.
struct SavedRows {
    std::vector<std::vector<std::string>> coefficients;
    std::vector<std::string> constants;
    int lastRow = -1;  // the last row with any text
};

SavedRows RowsToSave() {
    SavedRows rows;
    for (int r = 0; r < StoreCapacity; ++r) {
        std::vector<std::string> coefficients;
        coefficients.reserve(StoreCapacity);
        bool any = false;
        for (int c = 0; c < StoreCapacity; ++c) {
            coefficients.emplace_back(FileText(CellBytes(*Form1->StringGrid1, c, r)));
            any = any || !coefficients.back().empty();
        }
        rows.constants.emplace_back(FileText(CellBytes(*Form1->StringGrid2, 0, r)));
        if (any || !rows.constants.back().empty()) rows.lastRow = r;
        rows.coefficients.push_back(std::move(coefficients));
    }
    return rows;
}

// The first cell whose text a file would split or cut ("Gleichung 2, x3",
// "Gleichung 4, Konstante"), or "" when every text can be saved.
QString CellNotSurvivingRoundTrip(const SavedRows& rows) {
    for (int r = 0; r <= rows.lastRow; ++r) {
        const auto row = static_cast<size_t>(r);
        for (int c = 0; c < StoreCapacity; ++c)
            if (!SurvivesRoundTrip(rows.coefficients[row][static_cast<size_t>(c)]))
                return QStringLiteral("Gleichung %1, x%2").arg(r + 1).arg(c + 1);
        if (!SurvivesRoundTrip(rows.constants[row]))
            return QStringLiteral("Gleichung %1, Konstante").arg(r + 1);
    }
    return {};
}

}  // namespace

void WriteEquationFile(const QString& name) {
    // Every row and column that a file can fill, so that a loaded system is
    // saved whole, also where it reaches past the shown cells.
    const SavedRows rows = RowsToSave();
    // A text that would come back split is refused before any file is made.
    const QString cell = CellNotSurvivingRoundTrip(rows);
    if (!cell.isEmpty()) {
        Dialogs().ShowMessage(
            QStringLiteral("Nicht gespeichert: Der Text in %1 enthält %2; in der Datei würde er "
                           "dort geteilt.")
                .arg(cell, QString::fromStdString(TokenEndNames())));
        return;
    }
    if (!EquationFile.CreateNew(name)) {
        Dialogs().ShowMessage(QStringLiteral("Datei bereits vorhanden!"));
        return;
    }
    CloseOnFault closer(EquationFile);  // a file cut short by a fault never appears
    // Rows up to the last with text; an empty row before it is an empty
    // line, so that every row is read back into its own place.
    for (int r = 0; r <= rows.lastRow; ++r) {
        const auto row = static_cast<size_t>(r);
        const std::string line = ComposeEquationLine(rows.coefficients[row], rows.constants[row]);
        if (line != "=") EquationFile.Write(line);
        EquationFile.WriteLineEnd();
    }
    if (!EquationFile.Commit()) {  // the name was taken meanwhile
        Dialogs().ShowMessage(QStringLiteral("Datei bereits vorhanden!"));
        return;
    }
    // The name is shown once the whole file stands under it.
    SetEditText(*Form1->Edit2, name);
}

}  // namespace vektoria
