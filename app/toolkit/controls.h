// Factories for the window's controls: a name, a place and a size in
// pixels, and what each kind of control needs to look and behave as the
// program's users expect of it.
#pragma once

#include <QColor>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QWidget>
#include <type_traits>

#include "app/toolkit/string_grid.h"

namespace vektoria {

// A control of type T with its object name, place and size.
template <typename T>
T* Place(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(left, top, width, height);
    return w;
}

// Draws the focus mark of a button or check box, given `unfocused`, the
// control as it shows without the focus and without its caption: a frame
// in the scheme's highlight, kept 3:1 from every pixel it covers and from
// the window.
// Styles show their own only after the keyboard moved the focus; this one
// shows whenever the control has it, also when a box has just closed.
void PaintFocusMark(QWidget& control, const QImage& unfocused);

// The control as `option` draws it with `element`, transparent where the
// style leaves the window to show.
[[nodiscard]] QImage DrawnControl(const QWidget& control, const QStyleOption& option,
                                  QStyle::ControlElement element);

// A control of type T that shows when it has the focus.
template <typename T>
class FocusMarked : public T {
  public:
    using T::T;

  protected:
    void paintEvent(QPaintEvent* event) override {
        if (!this->hasFocus()) return T::paintEvent(event);
        // The style's own focus sign is left out: the mark takes its place,
        // and it changes no pixel but its own.
        QStyleOptionButton option;
        this->initStyleOption(&option);
        option.state &= ~QStyle::State_HasFocus;
        constexpr QStyle::ControlElement element =
            std::is_base_of_v<QPushButton, T> ? QStyle::CE_PushButton : QStyle::CE_CheckBox;
        {
            QStylePainter painter(this);  // as the control paints itself
            painter.drawControl(element, option);
        }
        // The mark stands out from the face it is drawn on; the caption
        // stays clear of it, and text drawn off screen may fall a pixel
        // otherwise than on the screen (another theme's hinting).
        option.text.clear();
        PaintFocusMark(*this, DrawnControl(*this, option, element));
    }
};

// A frame whose caption sits on its line, as on a classic desktop.
QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height);

// A push button that Return and Enter click when it has the focus;
// `spoken` is what a screen reader says where the caption is a sign.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& tooltip, int left, int top, int width, int height,
                        const QString& spoken = {});

// A grid of six rows; `tooltip` names it, the headers its columns and rows
// (for screen readers: nothing of them is drawn).
StringGrid* MakeGrid(QWidget* parent, const char* name, int cols, const QString& tooltip, int left,
                     int top, int width, int height, const QStringList& columnHeaders,
                     const QStringList& rowHeaders);

// A field that only shows a text, on the palette's `background`, its grey
// text readable on it.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& tooltip,
                    const QString& purpose, QPalette::ColorRole background, int left, int top,
                    int width, int height);

// A grid that only shows results: black on white under every colour scheme.
void MakeResultsReadable(StringGrid& grid);

// Windows has no Liberation Sans: the program brings it in its folder
// ("fonts"), so that every text takes the same width as elsewhere and is
// cut where it is cut elsewhere.  Nothing elsewhere.
void InstallOwnFonts();
// The layout's font, Liberation Sans, at a pixel height.
QFont FontOf(int pixelHeight, bool bold);
// The window's font; the program's default font as well, so that no other
// face is loaded on the way to the first frame.
QFont WindowFont();

}  // namespace vektoria
