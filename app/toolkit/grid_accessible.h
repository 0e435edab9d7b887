// The grids as tables to assistive technology: the grid reports its rows,
// columns and cells, each cell its row, column, text and whether it can be
// edited, and only the current cell reports the focus.  The fields that
// only show a text report it as read-only.
#pragma once

#include <QString>

class QAccessibleEvent;

namespace vektoria {

class StringGrid;

// Registers these accessibility interfaces with Qt, once.
void InstallGridAccessibility();

// Tells assistive technology that rows of a grid hold new texts: the rows
// changed, and the grid's description (read out by screen readers) says
// what they hold now.
void AnnounceRows(StringGrid& grid, int firstRow, int lastRow, const QString& description);

// Where accessibility events go: to Qt, which passes them on only while a
// screen reader listens; tests put a recorder in its place.
using AccessibilityEventSink = void (*)(QAccessibleEvent* event);
AccessibilityEventSink& AccessibilityEvents();

}  // namespace vektoria
