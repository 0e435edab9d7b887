#include "app/toolkit/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QWindow>

namespace vektoria {

namespace {

constexpr int kNameMaxLength = 255;
constexpr int kDialogMargin = 12;

QFont& BoxFont() {
    static QFont font = QApplication::font();
    return font;
}

// A box is centred on the screen, frame included, once it has its size:
// a message box sizes itself only while it is being shown, so the centring
// follows right after.  Its own frame, or else the program window's, tells
// how large the window manager's frames are.
class CentreOnScreen : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* box = static_cast<QWidget*>(watched);
            Centre(*box);
            QMetaObject::invokeMethod(
                this, [box] { Centre(*box); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    static QMargins FrameMargins(const QWidget& box) {
        if (box.windowHandle() && !box.windowHandle()->frameMargins().isNull())
            return box.windowHandle()->frameMargins();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &box && w->isVisible() && w->windowHandle() &&
                !w->windowHandle()->frameMargins().isNull())
                return w->windowHandle()->frameMargins();
        return {};
    }

    static void Centre(QWidget& box) {
        const QScreen* screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        const QSize outer = box.size().grownBy(FrameMargins(box));
        const QPoint frameAt =
            screen->availableGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
        if (box.windowHandle())
            box.windowHandle()->setFramePosition(frameAt);
        else
            box.move(frameAt);
    }
};

// Centred, with the program's font, a title and a close button but no
// minimise or maximise button.
void DressBox(QDialog& box) {
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    box.setFont(BoxFont());
    box.installEventFilter(new CentreOnScreen(&box));
}

void ShowBox(QMessageBox::Icon icon, const QString& text) {
    const QString title = QApplication::applicationName();
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    DressBox(box);
    // A message box sizes itself to its text; a spacer across its layout
    // makes it wide enough for the caption as well.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(CaptionWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();  // parentless: application-modal and centred on the screen
}

class QtDialogs : public DialogLayer {
  public:
    void ShowMessage(const QString& text) override { ShowBox(QMessageBox::NoIcon, text); }
    void ShowFaultReport(const QString& text) override { ShowBox(QMessageBox::Critical, text); }

    std::optional<QString> PromptName(const QString& caption, const QString& prompt,
                                      const QString& defaultText) override {
        QInputDialog dialog;
        DressBox(dialog);
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setTextValue(defaultText);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
        if (auto* edit = dialog.findChild<QLineEdit*>()) {
            edit->setMaxLength(kNameMaxLength);
            // The dialog fits itself around its contents: a wide enough
            // field makes room for the caption.
            edit->setMinimumWidth(CaptionWidth(caption) - 2 * kDialogMargin);
            edit->selectAll();
        }
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.textValue();
    }
};

QtDialogs& QtLayer() {
    static QtDialogs layer;
    return layer;
}

DialogLayer* current = nullptr;

}  // namespace

DialogLayer& Dialogs() { return current ? *current : QtLayer(); }

void SetDialogs(DialogLayer* layer) { current = layer; }

void SetBoxFont(const QFont& font) { BoxFont() = font; }

int CaptionWidth(const QString& caption) {
    // Title bars use a bold font about a fifth larger than the program's,
    // and need about 110 px for the icon, three buttons and the margins.
    QFont title = QApplication::font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() > 0 ? title.pointSizeF() * 1.2 : 12);
    return QFontMetrics(title).horizontalAdvance(caption) + 110;
}

QString FaultReportText(const QString& faultText) {
    if (!faultText.isEmpty() && faultText.back().unicode() > u'.') return faultText + u'.';
    return faultText;
}

}  // namespace vektoria
