#include "app/toolkit/pasted_text.h"

#include <QMimeData>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

namespace vektoria {

namespace {

constexpr char16_t kCtrlZ = 26;

bool FileCarries(QChar ch) {
    return ch != u'\n' && ch != u'\r' && ch != u'\t' && ch != kCtrlZ && ch.unicode() <= 0xFF;
}

// The ways word processors, PDFs and web pages write a minus: the minus
// sign, the figure dash, the en dash, the small and the fullwidth
// hyphen-minus.
constexpr char16_t kMinusLike[] = {0x2212, 0x2012, 0x2013, 0xFE63, 0xFF0D};

// A number as German spreadsheets write it: a sign, digits (in groups of
// three after the first, separated by points), a decimal comma and digits,
// an exponent; each piece but the leading digits optional.
const QRegularExpression& GermanNumber() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(\A[+-]?(?:[0-9]+|[0-9]{1,3}(?:\.[0-9]{3})+)(?:,[0-9]+)?(?:[eE][+-]?[0-9]+)?\z)"));
    return pattern;
}

// The same the English way: groups separated by commas, a decimal point.
const QRegularExpression& EnglishNumber() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(\A[+-]?(?:[0-9]+|[0-9]{1,3}(?:,[0-9]{3})+)(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?\z)"));
    return pattern;
}

// The Swiss way: groups separated by apostrophes, a decimal point.
const QRegularExpression& SwissNumber() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(\A[+-]?[0-9]{1,3}(?:['\x{2019}][0-9]{3})+(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?\z)"));
    return pattern;
}

// One separator followed by exactly three digits: "1.234" and "1,234" are
// a decimal number in one convention and a grouped one in the other.
const QRegularExpression& EitherWay() {
    static const QRegularExpression pattern(QStringLiteral(R"(\A[+-]?[0-9]{1,3}[.,][0-9]{3}\z)"));
    return pattern;
}

bool Matches(const QRegularExpression& pattern, const QString& field) {
    return pattern.match(field).hasMatch();
}

// A field that only one convention reads: a decimal comma, or groups of
// points ("1,5", "1.234,5", "1.000.000").
bool DecidesGerman(const QString& field) {
    return !Matches(EitherWay(), field) && Matches(GermanNumber(), field) &&
           (field.contains(u',') || field.count(u'.') > 1);
}

// A decimal point, or groups of commas ("0.5", "1,234.50", "2,000,000").
bool DecidesEnglish(const QString& field) {
    if (Matches(SwissNumber(), field)) return true;
    return !Matches(EitherWay(), field) && Matches(EnglishNumber(), field) &&
           (field.contains(u'.') || field.count(u',') > 1);
}

// Reads as it did before any convention was told apart: a block with a
// decimal comma anywhere is German throughout.
bool HasDecimalComma(const QString& field) {
    return field.contains(u',') && Matches(GermanNumber(), field);
}

QString ReadGermanWay(QString field) {
    if (!Matches(GermanNumber(), field)) return field;
    return field.remove(u'.').replace(u',', u'.');
}

QString ReadEnglishWay(QString field) {
    if (Matches(SwissNumber(), field)) return field.remove(u'\'').remove(QChar(0x2019));
    if (!Matches(EnglishNumber(), field)) return field;
    return field.remove(u',');
}

// What a field that either convention reads says in the one not taken.
QString OtherReading(const QString& field, const QString& taken) {
    if (taken.contains(u'.'))
        return QStringLiteral("Gelesen als %1 – als Tausendertrennung gemeint: %2")
            .arg(taken, QString(field).remove(u'.').remove(u','));
    return QStringLiteral("Gelesen als %1 – als Dezimaltrennzeichen gemeint: %2")
        .arg(taken, QString(field).replace(u',', u'.'));
}

}  // namespace

bool IsBlock(const QString& text) {
    return text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r');
}

PastedBlock ReadPastedText(const QString& pasted) {
    PastedBlock block;
    QList<QStringList>& rows = block.cells;
    const QString text = WithHyphenMinus(pasted);  // before the conventions look at signs
    if (IsBlock(text)) {
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        if (lines.endsWith(u'\n')) lines.chop(1);
        for (const QString& line : lines.split(u'\n')) rows.append(line.split(u'\t'));
    } else {
        rows.append(QStringList{text});
    }
    // Blanks around a field (also the non-breaking and thin ones of web
    // pages and documents) mean nothing.
    bool german = false, english = false, decimalComma = false;
    for (QStringList& row : rows) {
        for (QString& field : row) {
            field = field.trimmed();
            german = german || DecidesGerman(field);
            english = english || DecidesEnglish(field);
            decimalComma = decimalComma || HasDecimalComma(field);
        }
    }
    const bool decided = german != english;
    for (QStringList& row : rows) {
        QStringList& notes = block.notes.emplace_back();
        for (QString& field : row) {
            QString note;
            QString read;
            if (decided)
                read = german ? ReadGermanWay(field) : ReadEnglishWay(field);
            else if (Matches(SwissNumber(), field) || DecidesEnglish(field))
                read = ReadEnglishWay(field);  // groups that only one way reads
            else
                read = decimalComma ? ReadGermanWay(field) : field;
            // Nothing in the block tells the conventions apart: the reading
            // stands as before, and the cell says what else was meant.
            if (!decided && Matches(EitherWay(), field)) note = OtherReading(field, read);
            field = FileSafe(read);
            notes << note;
        }
    }
    return block;
}

QList<QStringList> PastedCells(const QString& text) { return ReadPastedText(text).cells; }

Pasted PastedFrom(const QMimeData* data) {
    Pasted pasted;
    if (!data) return pasted;
    pasted.text = data->text();
    for (const QString& format : data->formats())
        if (format.startsWith(QStringLiteral("application/x-openoffice-sylk"))) {
            pasted.sylk = data->data(format);
            break;
        }
    return pasted;
}

namespace {

// A number as SYLK writes it: the program's own notation.
const QRegularExpression& SylkNumber() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(\A[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?\z)"));
    return pattern;
}

// A payload larger than this is no block of a grid's hundred cells.
constexpr qsizetype kMostSylk = qsizetype{1} << 20;

// A place field ("X12"): its number, or nothing.
std::optional<int> Place(const QByteArray& field) {
    bool ok = false;
    const int n = field.mid(1).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

std::optional<SylkBlock> SylkCells(const QByteArray& payload, int cols, int rows) {
    if (payload.isEmpty() || payload.size() > kMostSylk || !payload.startsWith("ID;"))
        return std::nullopt;
    SylkBlock block;
    int x = 0, y = 0;  // SYLK keeps the last place for records that leave it out
    QByteArray text = payload;
    text.replace("\r\n", "\n");
    for (const QByteArray& record : text.split('\n')) {
        if (!record.startsWith("C;")) continue;  // everything but the cells is ignored
        std::optional<QString> value;
        // Fields are separated by ';', a ';' inside a value is doubled.
        QList<QByteArray> fields;
        QByteArray field;
        for (qsizetype i = 2; i <= record.size(); ++i) {
            if (i < record.size() && record[i] == ';' && i + 1 < record.size() &&
                record[i + 1] == ';' && field.startsWith("K\"")) {
                field += ';';
                ++i;
            } else if (i == record.size() || record[i] == ';') {
                fields << field;
                field.clear();
            } else {
                field += record[i];
            }
        }
        for (const QByteArray& f : fields) {
            if (f.isEmpty()) return std::nullopt;
            switch (f[0]) {
                case 'X':
                case 'Y': {
                    const std::optional<int> n = Place(f);
                    if (!n || *n < 1) return std::nullopt;
                    (f[0] == 'X' ? x : y) = *n;
                    break;
                }
                case 'K':
                    if (f.size() >= 3 && f[1] == '"' && f.endsWith('"')) {
                        value = QString::fromUtf8(f.mid(2, f.size() - 3))
                                    .replace(QStringLiteral("\"\""), QStringLiteral("\""));
                    } else {
                        const QString number = QString::fromLatin1(f.mid(1));
                        if (!SylkNumber().match(number).hasMatch()) return std::nullopt;
                        value = number;
                    }
                    break;
                default:
                    break;  // expressions, protection and the like
            }
        }
        if (!value) continue;
        if (x < 1 || y < 1 || x > cols || y > rows) return std::nullopt;
        while (block.size() < y) block.append(QList<std::optional<QString>>{});
        auto& row = block[y - 1];
        while (row.size() < x) row.append(std::nullopt);
        row[x - 1] = value;
    }
    if (block.isEmpty()) return std::nullopt;
    return block;
}

QByteArray SylkColumn(const QStringList& numbers) {
    QByteArray sylk = "ID;PVEKTORIA\r\nP;P0.0000\r\n";
    for (qsizetype r = 0; r < numbers.size(); ++r) {
        const QByteArray place = "X1;Y" + QByteArray::number(r + 1);
        sylk += "F;P0;FF4R;" + place + "\r\n";
        sylk += "C;" + place + ";K" + numbers[r].trimmed().toLatin1() + "\r\n";
    }
    return sylk + "E\r\n";
}

PastedBlock ReadPasted(const Pasted& pasted, int cols, int rows) {
    PastedBlock block = ReadPastedText(pasted.text);
    const std::optional<SylkBlock> sylk = SylkCells(pasted.sylk, cols, rows);
    if (!sylk) return block;
    for (qsizetype r = 0; r < sylk->size(); ++r) {
        while (block.cells.size() <= r) {
            block.cells.append(QStringList{});
            block.notes.append(QStringList{});
        }
        QStringList& row = block.cells[r];
        QStringList& notes = block.notes[r];
        for (qsizetype c = 0; c < (*sylk)[r].size(); ++c) {
            while (row.size() <= c) {
                row.append(QString());
                notes.append(QString());
            }
            if (!(*sylk)[r][c]) continue;
            row[c] = FileSafe(*(*sylk)[r][c]);
            notes[c].clear();  // the exact value: nothing to guess
        }
    }
    return block;
}

bool IsBlock(const Pasted& pasted, int cols, int rows) {
    return IsBlock(pasted.text) || SylkCells(pasted.sylk, cols, rows).has_value();
}

QString TypedText(const QString& text) {
    QString typed = text;
    return FileSafe(typed.replace(u',', u'.'));
}

QString WithHyphenMinus(QString text) {
    for (QChar& ch : text)
        if (std::find(std::begin(kMinusLike), std::end(kMinusLike), ch.unicode()) !=
            std::end(kMinusLike))
            ch = u'-';
    return text;
}

QString FileSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (QChar ch : WithHyphenMinus(text))
        if (FileCarries(ch)) safe += ch;
    return safe;
}

}  // namespace vektoria
