// Colours that stay apart: WCAG's contrast ratio and the few colours of the
// window that are chosen to meet it under any colour scheme.
#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace vektoria {

// WCAG 2.1: text needs 4.5:1, lines and marks that carry meaning 3:1.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kMarkContrast = 3.0;

[[nodiscard]] double RelativeLuminance(const QColor& c);
[[nodiscard]] double Contrast(const QColor& a, const QColor& b);

// `start` moved towards black on a light background or towards white on a
// dark one until it reaches `ratio` against the background and against
// whatever else lies beside it.
[[nodiscard]] QColor Contrasting(const QColor& start, const QColor& background, double ratio,
                                 const QColor& beside = {});

// The colour a control stands on: its parent's background, or the
// scheme's window colour where it has no parent.
[[nodiscard]] QColor ColourAround(const QWidget& control);

// The tint of a cell whose text is not read whole as a number, and the
// text drawn on it: 3:1 against white and against dark bases alike.
[[nodiscard]] QColor MarkTint();
[[nodiscard]] QColor MarkText();
// The grey of a text that is out of date, 4.5:1 against its background.
[[nodiscard]] QColor FadedText(const QColor& background);

// The focus frame of the current cell on `background` between grid lines
// of `lines`: the scheme's highlight, deepened or lightened until it stands
// out from both.
[[nodiscard]] QColor FocusFrameColour(const QPalette& palette, const QColor& background,
                                      const QColor& lines);

}  // namespace vektoria
