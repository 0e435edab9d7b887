// Gnumeric's own clipboard format, for the copied results.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace vektoria {

// Gnumeric's own clipboard format: a region of cells in its XML, which it
// reads whatever its language.
inline constexpr char kGnumericType[] = "application/x-gnumeric";

// A column of results as Gnumeric's XML, written as SylkColumn writes it.
[[nodiscard]] QByteArray GnumericColumn(const QStringList& numbers);

}  // namespace vektoria
