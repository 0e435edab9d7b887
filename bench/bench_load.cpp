// Load of 1 MB, 10 MB and 100 MB equation files through the real window:
// time and peak memory, each size in a fresh process of its own.
//   bench_load            runs every size and shape, prints a table
//   bench_load --bounds   files past the Load bounds: a 20 GB sparse file,
//                         a line of 2^31 blanks, a 1 GiB token (3 GB of disk)
//   bench_load --shapes   files of hostile shapes: carriage returns, "#",
//                         " #", ten lines of 63 MiB blanks (1.7 GB of disk)
//   bench_load --valid    a valid 33 MB file of long tokens: CPU against
//                         `cat` of the same file, peak memory, round trip
//   bench_load --one F    loads F once and prints
//                         "seconds cpu_seconds peak_growth_bytes bytes_read"
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/toolkit/command.h"
#include "app/toolkit/dialogs.h"
#include "app/vekt1.h"
#include "tests/support/offscreen.h"
#include "tests/support/scripted_dialogs.h"

namespace {

// The number after `key` in a /proc file, times `unit`.
long long ProcNumber(const char* file, const char* key, long long unit) {
    // Opening failures and a missing key both end the loop without a match and give -1, so a
    // caller cannot tell the two apart.
    std::ifstream in(file);
    std::string line;
    // rfind(key, 0) == 0 tests only for a prefix; stoll then skips the blanks after the key and
    // stops at the unit, so "VmRSS:   5120 kB" gives 5120 * unit.
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stoll(line.substr(std::string(key).size())) * unit;
    return -1;
}

// A line of /proc/self/status (given in KiB), in bytes.
long long StatusBytes(const char* key) { return ProcNumber("/proc/self/status", key, 1024); }

// A line of /proc/self/io, in bytes.
long long IoBytes(const char* key) { return ProcNumber("/proc/self/io", key, 1); }

using vektoria::ScriptedDialogs;

// User and system CPU time of `who`, in seconds.
double CpuSeconds(int who) {
    // Zero-initialised, so a failed getrusage reads as no CPU time at all.
    rusage usage{};
    getrusage(who, &usage);
    // Joins seconds and microseconds: 2 s and 500000 us give 2.5.
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Loads `name`; with `saveAs`, saves the grids under it afterwards.
int LoadOnce(int argc, char** argv, const QString& name, const QString& saveAs = {}) {
    // main passes argc 1, so Qt sees only the program name and not "--one" or the paths.
    QApplication app(argc, argv);
    auto form = std::make_unique<vektoria::TForm1>();
    const vektoria::FormInUse inUse(*form);
    ScriptedDialogs dialogs;
    vektoria::SetDialogs(&dialogs);
    // Events left over from building the window are handled before the baselines are taken, so
    // they are not counted against the load.
    QApplication::processEvents();
    // The printed growth is the high-water mark after the load minus the resident size just before
    // it.
    const long long before = StatusBytes("VmRSS:");
    // rchar counts every byte this process read through read calls, so bytes_read covers the whole
    // command, not only the equation file.
    const long long readBefore = IoBytes("rchar:");
    QElapsedTimer timer;
    const double cpuBefore = CpuSeconds(RUSAGE_SELF);
    timer.start();
    vektoria::RunCommand([&] { vektoria::ReadEquationFile(name); });
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const double cpu = CpuSeconds(RUSAGE_SELF) - cpuBefore;
    const long long peak = StatusBytes("VmHWM:");
    // The four fields, in this order, are what LoadInChild parses back with sscanf.
    std::printf("%.3f %.4f %lld %lld\n", seconds, cpu, peak - before,
                IoBytes("rchar:") - readBefore);
    // The save comes after the print, so its cost is never part of the figures.
    if (!saveAs.isEmpty()) vektoria::RunCommand([&] { vektoria::WriteEquationFile(saveAs); });
    dialogs.PrintFaults();
    // Cleared before `dialogs` goes out of scope at the return.
    vektoria::SetDialogs(nullptr);
    return 0;
}

// Ten wide lines of numbers, or one line whose coefficient is a single token.
void Write(const QString& path, long long size, bool singleToken) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    if (singleToken) {
        // 'x' times size - 4, plus the four bytes of "=1\r\n", makes exactly `size` bytes: 1000000
        // gives 999996 x's.
        out << std::string(static_cast<size_t>(size) - 4, 'x') << "=1\r\n";
        return;
    }
    const std::string piece = "1.5 -2.25 ";
    for (int line = 0; line < 10; ++line) {
        // A piece is written while one more still fits below size / 10. For 1000000 that is 9999
        // pieces, or 99990 bytes a line, and 999940 bytes in all, just under the target.
        for (long long n = 0; n + static_cast<long long>(piece.size()) < size / 10;
             n += static_cast<long long>(piece.size()))
            out << piece;
        out << "=1\r\n";
    }
}

// Fields in the order that "--one" prints them. They are zero by default, so a child that prints
// nothing, or prints too little, leaves zeros behind.
struct Measured {
    double seconds = 0;
    double cpu = 0;
    long long growth = 0;
    long long read = 0;
};

// Each load runs in a fresh process, so VmHWM and rchar start from that process alone;
// waitForFinished(-1) waits with no time limit.
Measured LoadInChild(const char* self, const QString& path, const QString& saveAs = {}) {
    QProcess child;
    QStringList args{QStringLiteral("--one"), path};
    if (!saveAs.isEmpty()) args << saveAs;
    child.start(QString::fromLocal8Bit(self), args);
    child.waitForFinished(-1);
    Measured m;
    std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lld %lld", &m.seconds, &m.cpu,
                &m.growth, &m.read);
    return m;
}

// The CPU time of `cat FILE > /dev/null`, the cost of reading the file.
double CatCpu(const QString& path) {
    // RUSAGE_CHILDREN only grows by children that have ended, so the difference is cat's CPU;
    // earlier load children had ended before `before` was taken.
    const double before = CpuSeconds(RUSAGE_CHILDREN);
    QProcess cat;
    cat.setStandardOutputFile(QProcess::nullDevice());
    cat.start(QStringLiteral("cat"), {path});
    cat.waitForFinished(-1);
    return CpuSeconds(RUSAGE_CHILDREN) - before;
}

// Sorts a copy and takes the element at size / 2: with the seven runs used here, that is the
// fourth smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Ten lines of ten tokens, each 329 997 zeros and "1.5": 33 MB that Load
// keeps whole.
int MeasureValid(const char* self) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("valid.txt"));
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        // Each token is 330000 characters. A line is ten tokens, eight blanks, "=" and CRLF, or
        // 3300011 bytes, so the file comes to 33000110 bytes.
        const std::string token = std::string(329997, '0') + "1.5";
        for (int line = 0; line < 10; ++line) {
            for (int t = 0; t < 9; ++t) out << (t > 0 ? " " : "") << token;
            out << '=' << token << "\r\n";
        }
    }
    // The writing block has closed the stream, so the size read here is the full file on disk.
    const double size = static_cast<double>(QFile(path).size());
    std::vector<double> load, cat, growth;
    // Each run pairs a load with a cat of the same file, so the two medians come from like
    // conditions.
    for (int run = 0; run < 7; ++run) {
        const Measured m = LoadInChild(self, path);
        load.push_back(m.cpu);
        growth.push_back(static_cast<double>(m.growth));
        cat.push_back(CatCpu(path));
    }
    const QString copy = dir.filePath(QStringLiteral("copy.txt"));
    // An eighth child loads and saves under copy.txt; only the copy is used, and its measurements
    // are thrown away.
    LoadInChild(self, path, copy);
    QFile a(path), b(copy);
    // A copy that is missing or cannot be opened counts as different.
    const bool same =
        a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
    if (!same) std::printf("copy.txt: %lld bytes\n", static_cast<long long>(b.size()));
    // A cat too quick to register gives a ratio of 0, which is reported as missed.
    const double ratio = Median(cat) > 0 ? Median(load) / Median(cat) : 0.0;
    std::printf("valid file %.1f MB: Load CPU %.4f s, cat CPU %.4f s, ratio %.2f (goal <= 5: %s)\n",
                size / 1e6, Median(load), Median(cat), ratio,
                ratio > 0 && ratio <= 5 ? "met" : "missed");
    // Peak growth against file size: 50 MB of growth on the 33 MB file gives 1.52.
    const double growthRatio = Median(growth) / size;
    std::printf("peak growth %.1f MB = %.2f x file size (goal <= 2: %s); round trip %s\n",
                Median(growth) / 1e6, growthRatio, growthRatio <= 2 ? "met" : "missed",
                same ? "byte-identical" : "DIFFERS");
    // The exit status reflects only the round trip; missed goals still return 0.
    return same ? 0 : 1;
}

// Files of hostile shapes: each ends within the Load budget.
int MeasureShapes(const char* self) {
    QTemporaryDir dir;
    struct Shape {
        const char* label;
        std::string unit;
        long long repeats;
        std::string tail;
    };
    const Shape shapes[] = {
        {"1 GiB of CR, then a line", "\r", 1LL << 30, "1 1=2"},
        {"64 MiB of #", "#", 64LL << 20, ""},
        {"32 Mi times ' #'", " #", 32LL << 20, ""},
        {"ten lines of 63 MiB blanks", std::string(63 << 20, ' ') + "\r\n", 10, ""},
    };
    std::printf("%-28s %10s %14s %12s\n", "file", "seconds", "peak_growth_MiB", "read_MiB");
    for (const Shape& shape : shapes) {
        // Every shape reuses one path and is removed after its load, so only one shape's file is
        // on disk at a time.
        const QString path = dir.filePath(QStringLiteral("shape.txt"));
        {
            std::ofstream out(path.toStdString(), std::ios::binary);
            std::string block;
            // Whole units are appended until the block reaches 1 MiB or the whole file. The 63 MiB
            // line is one unit, so its block is one line; for all four shapes the total is an
            // exact multiple of the block.
            while (block.size() < (1u << 20) &&
                   static_cast<long long>(block.size()) <
                       shape.repeats * static_cast<long long>(shape.unit.size()))
                block += shape.unit;
            const long long total = shape.repeats * static_cast<long long>(shape.unit.size());
            for (long long written = 0; written < total;) {
                const long long n =
                    std::min<long long>(static_cast<long long>(block.size()), total - written);
                out.write(block.data(), n);
                written += n;
            }
            out << shape.tail;
        }
        const Measured m = LoadInChild(self, path);
        std::printf("%-28s %10.3f %14.1f %12.1f\n", shape.label, m.seconds,
                    static_cast<double>(m.growth) / (1 << 20),
                    static_cast<double>(m.read) / (1 << 20));
        QFile::remove(path);
    }
    return 0;
}

// Writes `count` copies of `ch`, then `tail`.
void WriteRun(const QString& path, char ch, long long count, const std::string& tail) {
    std::ofstream out(path.toStdString(), std::ios::binary);
    const std::string block(1 << 20, ch);
    // Whole 1 MiB blocks and a shorter last one: 2^31 blanks make 2048 full blocks, and a count of
    // 0 writes only the tail.
    for (long long left = count; left > 0; left -= static_cast<long long>(block.size()))
        out.write(block.data(), std::min<long long>(left, static_cast<long long>(block.size())));
    out << tail;
}

int MeasureBounds(const char* self) {
    QTemporaryDir dir;
    std::printf("%-22s %10s %14s %12s %12s\n", "file", "seconds", "peak_growth_MiB", "read_MiB",
                "s_per_GiB");
    const QString sparse = dir.filePath(QStringLiteral("sparse.txt"));
    QFile f(sparse);
    // Growing the file makes the new bytes read as zeros without writing them; if the file cannot
    // be made or grown, the run ends with 1.
    if (!f.open(QIODevice::WriteOnly) || !f.resize(20LL << 30)) return 1;
    f.close();
    const QString blanks = dir.filePath(QStringLiteral("blanks.txt"));
    // 2^31 is 2147483648, one more than the largest 32-bit signed int.
    WriteRun(blanks, ' ', 1LL << 31, "=1\r\n");
    const QString token = dir.filePath(QStringLiteral("token.txt"));
    WriteRun(token, 'x', 1LL << 30, "=1\r\n");
    const std::pair<const char*, QString> files[] = {
        {"20 GB sparse", sparse}, {"2^31 blanks, then =1", blanks}, {"1 GiB token", token}};
    for (const auto& [label, path] : files) {
        const Measured m = LoadInChild(self, path);
        // s_per_GiB is wall seconds over GiB read, so 10 s for 2 GiB prints 5.00; it is 0 when
        // nothing was read.
        const double gib = static_cast<double>(m.read) / (1 << 30);
        std::printf("%-22s %10.3f %14.1f %12.1f %12.2f\n", label, m.seconds,
                    static_cast<double>(m.growth) / (1 << 20),
                    static_cast<double>(m.read) / (1 << 20), gib > 0 ? m.seconds / gib : 0.0);
        QFile::remove(path);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    vektoria::test::PreferOffscreen();
    // The child's form: a path and an optional name to save under. Any other count of arguments
    // falls through to the default table.
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--one")
        return LoadOnce(1, argv, QString::fromLocal8Bit(argv[2]),
                        argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    if (argc == 2 && std::string(argv[1]) == "--valid") return MeasureValid(argv[0]);
    if (argc == 2 && std::string(argv[1]) == "--shapes") return MeasureShapes(argv[0]);
    if (argc == 2 && std::string(argv[1]) == "--bounds") return MeasureBounds(argv[0]);

    QTemporaryDir dir;
    std::printf("%-14s %8s %10s %14s %10s\n", "shape", "size_MB", "seconds", "peak_growth_MB",
                "x_size");
    // Both shapes at 1, 10 and 100 MB. `previous` is reset for each shape, so its first size
    // prints no scaling note.
    for (bool single : {false, true}) {
        double previous = 0;
        for (long long mb : {1, 10, 100}) {
            const QString path = dir.filePath(QStringLiteral("f%1.txt").arg(mb));
            Write(path, mb * 1000 * 1000, single);
            const Measured m = LoadInChild(argv[0], path);
            const double seconds = m.seconds;
            const long long growth = m.growth;
            // The size on disk is used, because Write's ten-lines files fall slightly short of mb
            // million bytes.
            const double sizeBytes = static_cast<double>(QFile(path).size());
            std::printf("%-14s %8lld %10.3f %14.1f %10.2f%s\n",
                        single ? "single-token" : "ten-lines", mb, seconds,
                        static_cast<double>(growth) / 1e6, static_cast<double>(growth) / sizeBytes,
                        previous > 0 ? qPrintable(QStringLiteral("   (x%1 time for x10 size)")
                                                      .arg(seconds / previous, 0, 'f', 1))
                                     : "");
            previous = seconds;
            QFile::remove(path);
        }
    }
    return 0;
}
