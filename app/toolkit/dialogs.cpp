#include "app/toolkit/dialogs.h"

#ifndef _WIN32
#include <xcb/xcb.h>
#endif

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QWindow>
#include <cstdint>
#include <cstdlib>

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
        // A move keeps the dialog's own placement over its window out.
        box.move(frameAt);
    }
};

// The window a box belongs to: the active one, else the first shown.  A
// box with a parent is kept above it and placed with it by every window
// manager and compositor.
QWidget* BoxParent() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->isMinimized() && w->windowType() == Qt::Window) return w;
    return nullptr;
}

// A box minimised or hidden behind its window (a window manager may offer
// either) comes back as soon as the window is clicked or typed into: the
// window is blocked while the box is open and would seem frozen.  Qt drops
// the clicks and keys of a blocked window before any filter of its own
// sees them, so they are caught as they come from the display server; a
// window manager that activates the window on a click is heard as well.
class BringBack : public QObject, public QAbstractNativeEventFilter {
  public:
    BringBack(QDialog& box, QWidget& window) : QObject(&box), box_(box), window_(window) {
        window.installEventFilter(this);
        box.installEventFilter(this);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~BringBack() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    BringBack(const BringBack&) = delete;
    BringBack& operator=(const BringBack&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &box_) {
            // A window manager that lets the box alone be minimised (and
            // then takes the window's clicks itself) leaves nothing to
            // click: the window goes with the box, and comes back with it.
            if (type == QEvent::WindowStateChange && box_.isMinimized() && !window_.isMinimized())
                QMetaObject::invokeMethod(
                    this, [this] { window_.showMinimized(); }, Qt::QueuedConnection);
        } else if (type == QEvent::WindowActivate ||
                   (type == QEvent::WindowStateChange && !window_.isMinimized())) {
            Later();
        }
        return false;
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
#ifdef _WIN32
        // Windows gives a blocked window's click to its box itself.
        (void)type;
        (void)message;
        return false;
#else
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int kind = event->response_type & ~0x80;
        if (kind == XCB_BUTTON_PRESS || kind == XCB_KEY_PRESS) {
            Later();
        } else if (kind == XCB_GE_GENERIC) {
            // Qt takes the mouse and touch through the X input extension.
            const auto* input = static_cast<const xcb_ge_generic_event_t*>(message);
            if (input->extension == InputExtension() &&
                (input->event_type == kInputButtonPress || input->event_type == kInputTouchBegin))
                Later();
        }
        return false;
#endif
    }

  private:
#ifndef _WIN32
    // The X input extension's event codes (XI2.h).
    static constexpr uint16_t kInputButtonPress = 4;
    static constexpr uint16_t kInputTouchBegin = 18;
    // The X input extension's number on this display, or -1.
    static int InputExtension() {
        static const int opcode = [] {
            const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            if (!x11 || !x11->connection()) return -1;
            xcb_connection_t* connection = x11->connection();
            static constexpr char kName[] = "XInputExtension";
            xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
                connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
            const int found = reply && reply->present ? reply->major_opcode : -1;
            std::free(reply);
            return found;
        }();
        return opcode;
    }
#endif
    bool Lost() const { return box_.isVisible() && (box_.isMinimized() || !box_.isActiveWindow()); }
    void Later() {
        if (Lost())
            QMetaObject::invokeMethod(
                this, [this] { Now(); }, Qt::QueuedConnection);
    }
    void Now() {
        if (!Lost()) return;
        box_.setWindowState(box_.windowState() & ~Qt::WindowMinimized);
        box_.show();
        box_.raise();
        box_.activateWindow();
    }
    QDialog& box_;
    QWidget& window_;
};

// Whether a box carries a bar of its own (see below).  A frameless window
// gets no bar from Qt and asks the compositor for none.
bool BoxesCarryOwnBar() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// On Wayland a program cannot ask for a title bar without minimise: where
// Qt draws the bars itself (mutter, Weston), its bar offers minimise and
// maximise whatever the window's flags say; where the compositor draws
// them (KWin), its bar offers minimise.  A box minimised alone leaves its
// blocked window with no way back, a maximised one fills the screen.  So
// there a box is frameless and carries a bar of its own: its caption, a
// close button, and a drag that moves it, all inside a frame.
class OwnTitleBar : public QWidget {
  public:
    explicit OwnTitleBar(QDialog& box) : QWidget(&box), box_(box) {
        setObjectName(QStringLiteral("OwnTitleBar"));
        box.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
        setForegroundRole(QPalette::ButtonText);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 3, 3, 3);
        caption_ = new QLabel(this);
        caption_->setForegroundRole(QPalette::ButtonText);
        row->addWidget(caption_, 1);
        auto* close = new QPushButton(QStringLiteral("\u00D7"), this);
        close->setObjectName(QStringLiteral("OwnCloseButton"));
        close->setAccessibleName(QStringLiteral("Schlie\u00DFen"));
        close->setToolTip(QStringLiteral("Schlie\u00DFen"));
        // The box's keys stay with its buttons: Return, Escape and Tab as
        // before.
        close->setFocusPolicy(Qt::NoFocus);
        close->setAutoDefault(false);
        close->setFlat(true);
        row->addWidget(close);
        connect(close, &QPushButton::clicked, &box, &QDialog::reject);
        box.installEventFilter(this);
        Follow();
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        switch (event->type()) {
            case QEvent::WindowTitleChange:
            case QEvent::FontChange:
            case QEvent::Resize:
            case QEvent::Polish:
                Follow();
                break;
            case QEvent::Paint: {
                // The frame a title bar's window would have had.
                QPainter painter(&box_);
                painter.setPen(box_.palette().color(QPalette::WindowText));
                painter.drawRect(box_.rect().adjusted(0, 0, -1, -1));
                break;
            }
            default:
                break;
        }
        return false;
    }

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && box_.windowHandle())
            box_.windowHandle()->startSystemMove();
    }

  private:
    // Caption, place and room above the box's own contents; the box is at
    // least as wide as its whole caption.
    void Follow() {
        QFont bold = box_.font();
        bold.setBold(true);
        caption_->setFont(bold);
        caption_->setText(box_.windowTitle());
        const QSize wanted = sizeHint();
        box_.setMinimumWidth(wanted.width() + 2);
        setGeometry(1, 1, box_.width() - 2, wanted.height());
        box_.setContentsMargins(1, wanted.height() + 1, 1, 1);
    }
    QDialog& box_;
    QLabel* caption_ = nullptr;
};

// Centred, with the program's font, a title and a close button but no
// minimise or maximise button.
void DressBox(QDialog& box) {
    if (BoxesCarryOwnBar()) {
        new OwnTitleBar(box);
    } else {
        box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    }
    box.setFont(BoxFont());
    box.installEventFilter(new CentreOnScreen(&box));
    if (QWidget* window = box.parentWidget()) new BringBack(box, *window);
}

void ShowBox(QMessageBox::Icon icon, const QString& text) {
    const QString title = QApplication::applicationName();
    QMessageBox box(icon, title, text, QMessageBox::Ok, BoxParent());
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    DressBox(box);
    // A message box sizes itself to its text; a spacer across its layout
    // makes it wide enough for the caption as well.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(
            new QSpacerItem(CaptionWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();  // application-modal, centred on the screen
}

class QtDialogs : public DialogLayer {
  public:
    void ShowMessage(const QString& text) override { ShowBox(QMessageBox::NoIcon, text); }
    void ShowFaultReport(const QString& text) override { ShowBox(QMessageBox::Critical, text); }

    std::optional<QString> PromptName(const QString& caption, const QString& prompt,
                                      const QString& defaultText) override {
        QInputDialog dialog(BoxParent());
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
    if (BoxesCarryOwnBar()) {
        // The box's own bar: the caption in the box's font, bold, and the
        // close button with the margins.
        QFont title = BoxFont();
        title.setBold(true);
        return QFontMetrics(title).horizontalAdvance(caption) + 60;
    }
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
