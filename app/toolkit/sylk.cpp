#include "app/toolkit/sylk.h"

#include <QRegularExpression>
#include <algorithm>

namespace vektoria {

namespace {

// A number as SYLK writes it: the program's own notation.
const QRegularExpression& SylkNumber() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(\A[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?\z)"));
    return pattern;
}

// A place field ("X12"): its number, or nothing.
std::optional<int> Place(QByteArrayView field) {
    bool ok = false;
    const int n = field.sliced(1).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A value field ("K1.5", "K\"Text\""): a number in the program's notation,
// a text without its quotes (a doubled quote is one), or nothing for a
// malformed number.
std::optional<SylkValue> Value(QByteArrayView field) {
    if (field.size() >= 3 && field[1] == '"' && field.endsWith('"')) {
        QString text = QString::fromUtf8(field.sliced(2, field.size() - 3));
        text.replace(QStringLiteral(";;"), QStringLiteral(";"));
        text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return SylkValue{text, false};
    }
    const QString number = QString::fromLatin1(field.sliced(1));
    if (!SylkNumber().match(number).hasMatch()) return std::nullopt;
    return SylkValue{number, true};
}

}  // namespace

std::vector<QByteArrayView> SylkFields(QByteArrayView record) {
    std::vector<QByteArrayView> fields;
    qsizetype from = 0;
    while (from <= record.size()) {
        qsizetype to = from;
        const bool quoted = to + 1 < record.size() && record[to] == 'K' && record[to + 1] == '"';
        while (to < record.size() && record[to] != ';') ++to;
        if (quoted)  // a doubled ';' stays inside the text
            while (to + 1 < record.size() && record[to] == ';' && record[to + 1] == ';') {
                to += 2;
                while (to < record.size() && record[to] != ';') ++to;
            }
        fields.push_back(record.sliced(from, to - from));
        from = to + 1;
    }
    return fields;
}

bool IsSylkNumber(const QString& text) { return SylkNumber().match(text).hasMatch(); }

std::optional<SylkBlock> SylkCells(const QByteArray& payload, PasteRoom room) {
    if (!payload.startsWith("ID;")) return std::nullopt;
    SylkBlock block;
    int x = 0, y = 0;  // SYLK keeps the last place for records that leave it out
    int widest = 0, longest = 0;
    bool anyCell = false;
    qsizetype pos = 0;
    while (pos < payload.size()) {
        qsizetype end = payload.indexOf('\n', pos);
        if (end < 0) end = payload.size();
        QByteArrayView record(payload.constData() + pos, end - pos);
        pos = end + 1;
        if (record.endsWith('\r')) record.chop(1);
        if (!record.startsWith("C;")) continue;  // everything but the cells is ignored
        QByteArrayView valueField;
        for (const QByteArrayView field : SylkFields(record.sliced(2))) {
            if (field.isEmpty()) return std::nullopt;
            if (field[0] == 'X' || field[0] == 'Y') {
                const std::optional<int> n = Place(field);
                if (!n || *n < 1) return std::nullopt;
                (field[0] == 'X' ? x : y) = *n;
            } else if (field[0] == 'K') {
                valueField = field;
            }  // expressions, protection and the like are ignored
        }
        if (valueField.isEmpty()) continue;
        if (x < 1 || y < 1) return std::nullopt;
        anyCell = true;
        widest = std::max(widest, x);
        longest = std::max(longest, y);
        if (x > room.cols || y > room.rows) continue;  // counted, not read
        std::optional<SylkValue> value = Value(valueField);
        if (!value) return std::nullopt;
        while (block.cells.size() < y) block.cells.append(QList<std::optional<SylkValue>>{});
        auto& row = block.cells[y - 1];
        while (row.size() < x) row.append(std::nullopt);
        row[x - 1] = std::move(value);
    }
    if (!anyCell) return std::nullopt;
    block.colsLeftOut = std::max(widest - room.cols, 0);
    block.rowsLeftOut = std::max(longest - room.rows, 0);
    return block;
}

QByteArray SylkColumn(const QStringList& numbers) {
    QByteArray sylk = "ID;PVEKTORIA\r\nP;P0.0000\r\n";
    for (qsizetype r = 0; r < numbers.size(); ++r) {
        const QByteArray number = numbers[r].trimmed().toLatin1();
        if (number.isEmpty()) continue;  // not computed: an empty cell
        const QByteArray place = "X1;Y" + QByteArray::number(r + 1);
        if (!IsSylkNumber(QString::fromLatin1(number))) {
            sylk += "C;" + place + ";K\"" + number + "\"\r\n";  // "+Inf", "Nan": texts
            continue;
        }
        sylk += "F;P0;FF4R;" + place + "\r\n";
        sylk += "C;" + place + ";K" + number + "\r\n";
    }
    return sylk + "E\r\n";
}

}  // namespace vektoria
