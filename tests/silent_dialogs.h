// Boxes that nobody sees, for benchmarks: a message is taken as read, a
// fault is printed to standard error, a prompt is confirmed with its
// default text.
#pragma once

#include <QString>
#include <cstdio>
#include <optional>

#include "app/toolkit/dialogs.h"

namespace vektoria {

class SilentDialogs : public DialogLayer {
  public:
    void ShowMessage(const QString&) override {}
    void ShowFaultReport(const QString& text) override {
        std::fprintf(stderr, "fault: %s\n", text.toUtf8().constData());
    }
    std::optional<QString> PromptName(const QString&, const QString&,
                                      const QString& defaultText) override {
        return defaultText;
    }
};

}  // namespace vektoria
