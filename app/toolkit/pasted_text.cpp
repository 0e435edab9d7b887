#include "app/toolkit/pasted_text.h"

#include <QMimeData>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

namespace vektoria {

namespace {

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

namespace {

bool LineEnd(QChar ch) { return ch == u'\n' || ch == u'\r'; }

// Past the line end at `pos` ("\r\n" is one).
qsizetype PastLineEnd(QStringView text, qsizetype pos) {
    if (pos >= text.size()) return pos;
    return text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n' ? pos + 2
                                                                                 : pos + 1;
}

// The lines from `pos` on, a final line end making no line of its own:
// counted, not read.
int LinesFrom(QStringView text, qsizetype pos) {
    int lines = 0;
    while (pos < text.size()) {
        while (pos < text.size() && !LineEnd(text[pos])) ++pos;
        ++lines;
        pos = PastLineEnd(text, pos);
    }
    return lines;
}

// The fields of a block that land: at most `room.rows` lines of at most
// `room.cols` fields each, split at tabs and line ends; what lies beyond is
// counted by a scan and not copied.
PastedBlock LandingFields(QStringView text, PasteRoom room) {
    PastedBlock block;
    qsizetype pos = 0;
    int widest = 0;
    while (pos < text.size() && block.cells.size() < room.rows) {
        QStringList& fields = block.cells.emplace_back();
        int count = 0;
        for (;;) {
            qsizetype end = pos;
            while (end < text.size() && text[end] != u'\t' && !LineEnd(text[end])) ++end;
            if (++count <= room.cols) fields << text.sliced(pos, end - pos).toString();
            pos = end + 1;
            if (end < text.size() && text[end] == u'\t') continue;
            pos = PastLineEnd(text, end);
            break;
        }
        widest = std::max(widest, count);
    }
    block.colsLeftOut = std::max(widest - room.cols, 0);
    block.rowsLeftOut = LinesFrom(text, pos);
    return block;
}

}  // namespace

PastedBlock ReadPastedText(const QString& text, PasteRoom room, CharacterFilter filter) {
    PastedBlock block;
    if (IsBlock(text)) {
        block = LandingFields(text, room);
        block.block = true;
    } else {
        block.cells.append(QStringList{text});
    }
    QList<QStringList>& rows = block.cells;
    // Blanks around a field (also the non-breaking and thin ones of web
    // pages and documents) mean nothing; a minus is a minus however it is
    // written.
    bool german = false, english = false, decimalComma = false;
    for (QStringList& row : rows) {
        for (QString& field : row) {
            field = WithHyphenMinus(field).trimmed();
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
            // stands, and the cell says what else was meant.
            if (!decided && Matches(EitherWay(), field)) note = OtherReading(field, read);
            field = Filtered(read, filter);
            notes << note;
        }
    }
    return block;
}

namespace {

QString SylkFormat(const QMimeData& data) {
    for (const QString& format : data.formats())
        if (format.startsWith(QStringLiteral("application/x-openoffice-sylk"))) return format;
    return {};
}

}  // namespace

bool OffersPaste(const QMimeData* data) {
    return data && (data->hasText() || !SylkFormat(*data).isEmpty());
}

Pasted PastedFrom(const QMimeData* data) {
    Pasted pasted;
    if (!data) return pasted;
    pasted.text = data->text();
    if (const QString format = SylkFormat(*data); !format.isEmpty())
        pasted.sylk = data->data(format);
    return pasted;
}

namespace {

// A text that a spreadsheet shows in place of a value it could not
// compute: "#DIV/0!", "#NV", "#N/A", "#WERT!", "#NAME?", "Err:502",
// "Fehler:502" and their kind.
const QRegularExpression& SpreadsheetError() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(\A(?:#(?:N/?A|NV|NULL!|[A-Z/0-9ÄÖÜ]+[!?])|(?:Err|Fehler):[0-9]+)\z)"));
    return pattern;
}

}  // namespace

bool IsSpreadsheetError(const QString& field) { return Matches(SpreadsheetError(), field); }

PastedBlock ReadPasted(const Pasted& pasted, PasteRoom room, CharacterFilter filter) {
    PastedBlock block = ReadPastedText(pasted.text, room, filter);
    const std::optional<SylkBlock> sylk = SylkCells(pasted.sylk, room);
    if (!sylk) return block;
    block.block = true;
    block.colsLeftOut = std::max(block.colsLeftOut, sylk->colsLeftOut);
    block.rowsLeftOut = std::max(block.rowsLeftOut, sylk->rowsLeftOut);
    // A text block shorter than the SYLK one: cells the text did not name
    // come from SYLK alone.
    for (qsizetype r = 0; r < sylk->cells.size(); ++r) {
        while (block.cells.size() <= r) {
            block.cells.append(QStringList{});
            block.notes.append(QStringList{});
        }
        QStringList& row = block.cells[r];
        QStringList& notes = block.notes[r];
        const auto& values = sylk->cells[r];
        for (qsizetype c = 0; c < values.size(); ++c) {
            while (row.size() <= c) {
                row.append(QString());
                notes.append(QString());
            }
            if (!values[c]) continue;
            // A spreadsheet's error is never a number, whatever its SYLK
            // puts in the value: the cell takes the text, as a text paste.
            if (values[c]->number && IsSpreadsheetError(row[c])) continue;
            row[c] = Filtered(values[c]->text, filter);
            notes[c].clear();  // the exact value: nothing to guess
        }
    }
    return block;
}

QString TypedText(const QString& text, CharacterFilter filter) {
    QString typed = text;
    return Filtered(typed.replace(u',', u'.'), filter);
}

QString WithHyphenMinus(QString text) {
    for (QChar& ch : text)
        if (std::find(std::begin(kMinusLike), std::end(kMinusLike), ch.unicode()) !=
            std::end(kMinusLike))
            ch = u'-';
    return text;
}

QString Filtered(const QString& text, CharacterFilter filter) {
    QString safe;
    safe.reserve(text.size());
    for (QChar ch : WithHyphenMinus(text))
        if (filter(ch.unicode())) safe += ch;
    return safe;
}

}  // namespace vektoria
