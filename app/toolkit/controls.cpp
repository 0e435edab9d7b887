#include "app/toolkit/controls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

#include "app/toolkit/colours.h"
#include "app/toolkit/read_only_field.h"

namespace vektoria {

namespace {

const QColor kGrayText(109, 109, 109);

// Return and Enter click a focused push button.
class ReturnClicks : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
};

}  // namespace

QGroupBox* MakeGroupBox(QWidget* parent, const char* name, const QString& caption, int left,
                        int top, int width, int height) {
    auto* box = Place<QGroupBox>(parent, name, left, top, width, height);
    box->setTitle(caption);
    // The caption sits on the frame line, as on a classic desktop; the line
    // stands out from the window's background under any colour scheme.
    const QPalette& pal = parent->palette();
    const QColor line =
        Contrasting(pal.color(QPalette::Mid), pal.color(parent->backgroundRole()), kMarkContrast);
    box->setStyleSheet(
        QStringLiteral(
            "QGroupBox { border: 1px solid %1; margin-top: 6px; }"
            "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
            " left: 7px; top: -1px; padding: 0px; background-color: palette(button); }")
            .arg(line.name()));
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QImage DrawnControl(const QWidget& control, const QStyleOption& option,
                    QStyle::ControlElement element) {
    const qreal ratio = control.devicePixelRatioF();
    QImage image((QSizeF(control.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);  // the window shows through where the style leaves it
    QPainter painter(&image);
    control.style()->drawControl(element, &option, &painter, &control);
    return image;
}

void PaintFocusMark(QWidget& control, const QImage& unfocused) {
    // In whole device pixels: at a scale factor such as 1.5 a line of one
    // logical pixel would cover some device pixels in part and blend them
    // with what lies below.
    const qreal ratio = unfocused.devicePixelRatio();
    const int width = std::max(1, qRound(ratio));
    // Inside the button's own edge, around everything a check box shows.
    const int inset = qobject_cast<QPushButton*>(&control) ? qRound(2 * ratio) : 0;
    const QRect outer =
        QRect(QPoint(0, 0), unfocused.size()).adjusted(inset, inset, -inset, -inset);
    const QRect inner = outer.adjusted(width, width, -width, -width);
    // Of the pixels the frame covers, the one nearest to black or white,
    // whichever the frame moves towards: it stands out from that one, and
    // so from all of them.
    const QColor around = ColourAround(control);
    const bool towardsBlack = RelativeLuminance(around) > 0.18;
    QColor nearest = around;
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (inner.contains(x, y)) continue;
            const QColor drawn = unfocused.pixelColor(x, y);
            const auto over = [&](int from, int to) {
                return (to * drawn.alpha() + from * (255 - drawn.alpha())) / 255;
            };
            const QColor c(over(around.red(), drawn.red()), over(around.green(), drawn.green()),
                           over(around.blue(), drawn.blue()));
            if (towardsBlack ? RelativeLuminance(c) < RelativeLuminance(nearest)
                             : RelativeLuminance(c) > RelativeLuminance(nearest))
                nearest = c;
        }
    const QColor mark = Contrasting(control.palette().color(QPalette::Active, QPalette::Highlight),
                                    nearest, kMarkContrast, around);
    QPainter painter(&control);
    painter.scale(1 / ratio, 1 / ratio);
    const QRect bands[] = {{outer.left(), outer.top(), outer.width(), width},
                           {outer.left(), inner.bottom() + 1, outer.width(), width},
                           {outer.left(), inner.top(), width, inner.height()},
                           {inner.right() + 1, inner.top(), width, inner.height()}};
    for (const QRect& band : bands) painter.fillRect(band, mark);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& tooltip, int left, int top, int width, int height,
                        const QString& spoken) {
    auto* button = Place<FocusMarked<QPushButton>>(parent, name, left, top, width, height);
    button->setText(caption);
    button->setToolTip(tooltip);
    button->setAccessibleName(spoken.isEmpty() ? caption : spoken);
    button->setAutoDefault(false);
    button->installEventFilter(new ReturnClicks(button));
    return button;
}

StringGrid* MakeGrid(QWidget* parent, const char* name, int cols, const QString& tooltip, int left,
                     int top, int width, int height, const QStringList& columnHeaders,
                     const QStringList& rowHeaders) {
    auto* grid = new StringGrid(cols, 6, parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setGeometry(left, top, width, height);
    grid->setToolTip(tooltip);
    grid->setAccessibleName(tooltip);
    // Screen readers name a cell by its headers, so the cells need no names.
    grid->SetHeaders(columnHeaders, rowHeaders);
    return grid;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& tooltip,
                    const QString& purpose, QPalette::ColorRole background, int left, int top,
                    int width, int height) {
    auto* edit = Place<ReadOnlyField>(parent, name, left, top, width, height);
    edit->setToolTip(tooltip);
    edit->setAccessibleName(purpose);
    edit->setEnabled(false);
    QPalette pal = edit->palette();
    const QColor base = pal.color(QPalette::Active, background);
    pal.setColor(QPalette::Disabled, QPalette::Base, base);
    pal.setColor(QPalette::Disabled, QPalette::Text, Contrasting(kGrayText, base, kTextContrast));
    edit->setPalette(pal);
    return edit;
}

// Results stay readable although their grid is disabled.
void MakeResultsReadable(StringGrid& grid) {
    grid.SetReadOnly(true);
    QPalette pal = grid.palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, Qt::white);
        pal.setColor(group, QPalette::Text, Qt::black);
    }
    for (int r = 0; r < grid.RowCount(); ++r) grid.CellEditor(0, r)->SetPlainPalette(pal);
}

void InstallOwnFonts() {
#ifdef _WIN32
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& file : fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
#endif
}

QFont FontOf(int pixelHeight, bool bold) {
    // Arial, where Liberation Sans is missing after all, has the same widths.
    QFont font(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

QFont WindowFont() { return FontOf(11, false); }

}  // namespace vektoria
