/*
 * Builds Gnumeric's clipboard XML for one column of result texts. Each non-empty text becomes a
 * cell, typed as a number or a string by IsSylkNumber.
 */
#include "app/toolkit/gnumeric_column.h"

#include "app/toolkit/sylk.h"

namespace vektoria {

QByteArray GnumericColumn(const QStringList& numbers) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<gnm:ClipboardRange xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\" "
        "xmlns=\"http://www.gnumeric.org/v10.dtd\" Cols=\"1\" Rows=\"" +
        QByteArray::number(numbers.size()) + "\" BaseCol=\"0\" BaseRow=\"0\">\n  <gnm:Cells>\n";
    // The row attribute is the list index, so skipped empty texts leave gaps in place: {"1", "",
    // "x"} declares Rows="3" and writes cells only at rows 0 and 2.
    for (qsizetype r = 0; r < numbers.size(); ++r) {
        const QByteArray number = numbers[r].trimmed().toLatin1();
        if (number.isEmpty()) continue;  // not computed: an empty cell
        const bool isNumber = IsSylkNumber(QString::fromLatin1(number));
        // A float (40) with the value as shown, or a string (60).
        xml += "    <gnm:Cell Row=\"" + QByteArray::number(r) + "\" Col=\"0\" ValueType=\"" +
               (isNumber ? "40\" ValueFormat=\"0.0000\">" : "60\">") + number + "</gnm:Cell>\n";
    }
    return xml + "  </gnm:Cells>\n</gnm:ClipboardRange>\n";
}

}  // namespace vektoria
