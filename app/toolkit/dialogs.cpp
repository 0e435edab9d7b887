#include "app/toolkit/dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace vektoria {

namespace {

constexpr int kNameMaxLength = 255;
constexpr int kDialogMargin = 12;

void ShowBox(QMessageBox::Icon icon, const QString& text) {
    const QString title = QApplication::applicationName();
    QMessageBox box(icon, title, text, QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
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

    QString PromptName(const QString& caption, const QString& prompt,
                       const QString& defaultText) override {
        QInputDialog dialog;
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
        // Leaving the prompt in any way but "OK" gives the default text.
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : defaultText;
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
