// The program's modal boxes: the message box, the fault report and the name
// prompt.  Everything goes through one replaceable layer so that tests can
// answer the boxes without blocking; the program uses real Qt dialogs.
#pragma once

#include <QFont>
#include <QString>
#include <optional>

namespace vektoria {

class DialogLayer {
  public:
    virtual ~DialogLayer() = default;
    // A modal box captioned with the application's name (set at start-up),
    // with the text, no symbol and one "OK".
    virtual void ShowMessage(const QString& text) = 0;
    // Like the message box, with the error symbol.
    virtual void ShowFaultReport(const QString& text) = 0;
    // The edited text when confirmed with "OK" (the default text stands in
    // the field at first); nothing when left by "Abbrechen", Escape or
    // closing.
    [[nodiscard]] virtual std::optional<QString> PromptName(const QString& caption,
                                                            const QString& prompt,
                                                            const QString& defaultText) = 0;
};

// The layer in use; the Qt one unless a test replaced it.
DialogLayer& Dialogs();
// Replaces the layer (nullptr restores the Qt one).  The caller keeps ownership.
void SetDialogs(DialogLayer* layer);

// The boxes use the program window's font.
void SetBoxFont(const QFont& font);

// The fault's text, followed by "." when its last character sorts after ".".
[[nodiscard]] QString FaultReportText(const QString& faultText);

// The width a box needs so that a window manager shows its whole caption:
// the caption in a title font somewhat larger than the program's, and room
// for the title bar's icon and buttons.
[[nodiscard]] int CaptionWidth(const QString& caption);

}  // namespace vektoria
