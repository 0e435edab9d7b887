#include "app/toolkit/colours.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace vektoria {

namespace {

// x^2.4 for x in (0, 1] without the math library's pow, whose code and
// tables cost the start-up pages (peak memory to the first frame 32.5 MB
// with pow, 32.2 – 32.3 MB without): x² times the fifth root of x², found
// by Newton's method, which falls from 1 onto it.
double PowerTwoPointFour(double x) {
    const double square = x * x;
    double root = 1.0;
    for (int i = 0; i < 64; ++i) {
        const double next = (4 * root + square / (root * root * root * root)) / 5;
        if (next >= root) break;
        root = next;
    }
    return square * root;
}

}  // namespace

double RelativeLuminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : PowerTwoPointFour((v + 0.055) / 1.055);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Contrasting(const QColor& start, const QColor& background, double ratio,
                   const QColor& beside) {
    // Mid grey (luminance 0.18) is where black and white contrast alike.
    const bool light = RelativeLuminance(background) > 0.18;
    const QColor end = light ? QColor(Qt::black) : QColor(Qt::white);
    // A small margin keeps rounding of the channels from landing just below.
    for (int step = 0; step <= 64; ++step) {
        const double t = step / 64.0;
        const auto mix = [t](int from, int to) {
            return static_cast<int>(std::lround(from + (to - from) * t));
        };
        const QColor c(mix(start.red(), end.red()), mix(start.green(), end.green()),
                       mix(start.blue(), end.blue()));
        if (Contrast(c, background) >= ratio + 0.05 &&
            (!beside.isValid() || Contrast(c, beside) >= ratio + 0.05))
            return c;
    }
    return end;
}

QColor ColourAround(const QWidget& control) {
    if (const QWidget* parent = control.parentWidget())
        return parent->palette().color(parent->backgroundRole());
    return control.palette().color(QPalette::Active, QPalette::Window);
}

QColor MarkTint() { return {230, 110, 40}; }

QColor MarkText() { return Qt::black; }

QColor FadedText(const QColor& background) {
    return Contrasting(QColor(128, 128, 128), background, kTextContrast);
}

QColor FocusFrameColour(const QPalette& palette, const QColor& background, const QColor& lines) {
    return Contrasting(palette.color(QPalette::Active, QPalette::Highlight), background,
                       kMarkContrast, lines);
}

}  // namespace vektoria
