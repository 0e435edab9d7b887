#include "app/toolkit/pasted_text.h"

#include <QRegularExpression>

namespace vektoria {

namespace {

constexpr char16_t kCtrlZ = 26;

bool FileCarries(QChar ch) {
    return ch != u'\n' && ch != u'\r' && ch != u'\t' && ch != kCtrlZ && ch.unicode() <= 0xFF;
}

// A number as German spreadsheets write it: a sign, digits (in groups of
// three after the first, separated by points), a decimal comma and digits,
// an exponent; each piece but the leading digits optional.
const QRegularExpression& GermanNumber() {
    static const QRegularExpression pattern(QStringLiteral(
        R"(\A[+-]?(?:[0-9]+|[0-9]{1,3}(?:\.[0-9]{3})+)(?:,[0-9]+)?(?:[eE][+-]?[0-9]+)?\z)"));
    return pattern;
}

bool HasDecimalComma(const QString& field) {
    return field.contains(u',') && GermanNumber().match(field).hasMatch();
}

QString ReadGermanWay(QString field) {
    if (!GermanNumber().match(field).hasMatch()) return field;
    return field.remove(u'.').replace(u',', u'.');
}

}  // namespace

bool IsBlock(const QString& text) {
    return text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r');
}

QList<QStringList> PastedCells(const QString& text) {
    QList<QStringList> rows;
    if (IsBlock(text)) {
        QString block = text;
        block.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        if (block.endsWith(u'\n')) block.chop(1);
        for (const QString& line : block.split(u'\n')) rows.append(line.split(u'\t'));
    } else {
        rows.append(QStringList{text});
    }
    bool german = false;
    for (const QStringList& row : rows)
        for (const QString& field : row) german = german || HasDecimalComma(field);
    for (QStringList& row : rows)
        for (QString& field : row) field = FileSafe(german ? ReadGermanWay(field) : field);
    return rows;
}

QString TypedText(const QString& text) {
    QString typed = text;
    return FileSafe(typed.replace(u',', u'.'));
}

QString FileSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (QChar ch : text)
        if (FileCarries(ch)) safe += ch;
    return safe;
}

}  // namespace vektoria
