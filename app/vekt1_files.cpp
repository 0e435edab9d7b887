// The Load and Save commands and the equation file's reader and writer.
#include <string>
#include <vector>

#include "app/toolkit/command.h"
#include "app/toolkit/dialogs.h"
#include "app/toolkit/text_file.h"
#include "app/vekt1.h"
#include "eqfile/equation_reader.h"
#include "eqfile/equation_writer.h"
#include "eqfile/line_reader.h"

namespace vektoria {

namespace {

const QString kPromptLine = QStringLiteral("Bitte Dateinamen angeben:");
const QString kDefaultName = QStringLiteral("Gls.txt");
constexpr size_t kReadBuffer = size_t{64} << 10;

// The file's tokens go into the input grids.
class GridSink : public CellSink {
  public:
    void SetCoefficient(int col, int row, std::string_view text) override {
        Form1->StringGrid1->SetCellLatin1(col, row, Bytes(text));
    }
    void SetConstant(int row, std::string_view text) override {
        Form1->StringGrid2->SetCellLatin1(0, row, Bytes(text));
    }

  private:
    static QByteArray Bytes(std::string_view text) {
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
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

void WriteEquationFile(const QString& name) {
    if (!EquationFile.CreateNew(name)) {
        Dialogs().ShowMessage(QStringLiteral("Datei bereits vorhanden!"));
        return;
    }
    CloseOnFault closer(EquationFile);  // a file cut short by a fault never appears
    const StringGrid& factors = *Form1->StringGrid1;
    // Every row and column that a file can fill, so that a loaded system is
    // saved whole, also where it reaches past the shown cells.
    for (int r = 0; r < StoreCapacity; ++r) {
        std::vector<std::string> coefficients;
        coefficients.reserve(StoreCapacity);
        for (int c = 0; c < StoreCapacity; ++c) coefficients.push_back(CellBytes(factors, c, r));
        const std::string line =
            ComposeEquationLine(coefficients, CellBytes(*Form1->StringGrid2, 0, r));
        if (line == "=") continue;  // a row with no text at all
        EquationFile.Write(line);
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
