// The grids as tables to assistive technology: the grid reports its rows,
// columns and cells, each cell its row, column, text and whether it can be
// edited, and only the current cell reports the focus.  The fields that
// only show a text report it as read-only.
#pragma once

#include <QString>
#include <QWidget>

class QAccessibleEvent;

namespace vektoria {

class StringGrid;

// Registers these accessibility interfaces with Qt, once.
void InstallGridAccessibility();

// Tells assistive technology that rows of a grid hold new texts: the rows
// changed, the grid's description says what they hold now, and a
// notification of the window says it aloud (screen readers speak a
// notification when it shows, without moving the focus).
void AnnounceRows(StringGrid& grid, int firstRow, int lastRow, const QString& description);

// The window's notification for screen readers: a widget of one pixel that
// draws nothing, shown anew for every announcement.
class Announcer : public QWidget {
    Q_OBJECT
  public:
    explicit Announcer(QWidget* window);
    void Announce(const QString& text);
    QString Text() const { return text_; }
    // The window's announcer, made on first use.
    static Announcer& Of(QWidget& window);

  private:
    QString text_;
};

// Where accessibility events go: to Qt, which passes them on only while a
// screen reader listens; tests put a recorder in its place.
using AccessibilityEventSink = void (*)(QAccessibleEvent* event);
AccessibilityEventSink& AccessibilityEvents();

}  // namespace vektoria
