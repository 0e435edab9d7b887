// Paste of what spreadsheets put on the clipboard when a whole column or a
// large region is copied: the time a paste into the coefficient grid takes
// beside a paste of an empty clipboard, and the memory it takes beyond the
// clipboard's own.  Each case runs once more in a child process of its own
// for its peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/toolkit/dialogs.h"
#include "app/toolkit/pasted_text.h"
#include "app/vekt1.h"
#include "bench/ratio_reporter.h"
#include "bench/window_for_benchmarks.h"
#include "tests/support/scripted_dialogs.h"

namespace {

enum Case { Empty, Column, Region, ColumnSylk };
const char* const kNames[] = {"empty clipboard", "a whole column (1048576 lines)",
                              "40 MB of a region (6 columns)", "a whole column with SYLK"};

// What the clipboard holds for each case, built once.
QMimeData* Offer(Case c) {
    auto* data = new QMimeData;
    QString text;
    QByteArray sylk;
    switch (c) {
        case Empty:
            break;
        case Column:
        case ColumnSylk:
            text.reserve(1048576 * 9);
            for (int r = 0; r < 1048576; ++r)
                text += QString::number(r % 1000) + QStringLiteral(",25\n");
            if (c == ColumnSylk) {
                sylk = "ID;PCALCOOO32\r\n";
                for (int r = 1; r <= 1048576; ++r)
                    sylk += "C;X1;Y" + QByteArray::number(r) + ";K" + QByteArray::number(r % 1000) +
                            ".25\r\n";
                sylk += "E\r\n";
            }
            break;
        case Region:
            while (text.size() * 2 < 40 * 1024 * 1024)
                text += QStringLiteral("1.234,5\t-2,5\t3\t4,75\t1e-3\t0,0001\r\n");
            break;
    }
    if (!text.isEmpty()) data->setText(text);
    if (!sylk.isEmpty()) data->setData(QString::fromLatin1(vektoria::kSylkType), sylk);
    return data;
}

// The size of what the clipboard holds now, in bytes as it is kept.
qint64 Held() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    qint64 bytes = data->text().size() * 2;
    for (const QString& format : data->formats())
        if (format.startsWith(QStringLiteral("application/x-openoffice-sylk")))
            bytes += data->data(format).size();
    return bytes;
}

void PasteIntoFirstCell() {
    vektoria::GridCell* cell = vektoria::Form1->StringGrid1->CellEditor(0, 0);
    cell->setFocus(Qt::OtherFocusReason);
    cell->selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("v"));
    QApplication::sendEvent(cell, &press);
}

void BM_Paste(benchmark::State& state) {
    const auto c = static_cast<Case>(state.range(0));
    QGuiApplication::clipboard()->setMimeData(Offer(c));
    for (auto _ : state) {
        state.PauseTiming();
        vektoria::Form1->StringGrid1->SetCell(0, 0, QString());
        state.ResumeTiming();
        PasteIntoFirstCell();
    }
    state.SetLabel(kNames[c]);
}
BENCHMARK(BM_Paste)->DenseRange(Empty, ColumnSylk)->Unit(benchmark::kMillisecond);

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// In a child: the clipboard set, then one paste; the peak before and after.
void PrintMemory(Case c) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        QGuiApplication::clipboard()->setMimeData(Offer(c));
        const long before = PeakKilobytes();
        PasteIntoFirstCell();
        const long more = PeakKilobytes() - before;
        const double held = static_cast<double>(Held()) / 1024;
        std::printf(
            "%s: peak memory %ld kB more for %.0f kB on the clipboard (goal <= %.0f kB: %s)\n",
            kNames[c], more, held, held, more <= held ? "met" : "missed");
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const vektoria::bench::WindowForBenchmarks window(argc, argv);
    // The box that says what was left out is answered at once: its time
    // is the user's, not the paste's.
    vektoria::ScriptedDialogs boxes;
    vektoria::SetDialogs(&boxes);
    vektoria::bench::InitializeWithRatioDefaults(argc, argv);
    vektoria::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double empty = reporter.Seconds("BM_Paste/0");
    for (const char* name : {"BM_Paste/1", "BM_Paste/2", "BM_Paste/3"}) {
        const double extra = (reporter.Seconds(name) - empty) * 1e3;
        if (reporter.Seconds(name) < 0 || empty < 0) continue;
        std::printf("%s: %.1f ms more than an empty clipboard (goal <= 100 ms: %s)\n", name, extra,
                    extra <= 100 ? "met" : "missed");
    }
    for (Case c : {Column, Region, ColumnSylk}) PrintMemory(c);
    boxes.PrintFaults();
    vektoria::SetDialogs(nullptr);
    benchmark::Shutdown();
}
