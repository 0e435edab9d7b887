// Boxes that nobody sees, for the window's tests, fuzz target and
// benchmarks: every message, fault report and prompt is kept, and a prompt
// is answered from a script.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <deque>
#include <functional>
#include <optional>

#include "app/toolkit/dialogs.h"

namespace vektoria {

class ScriptedDialogs : public DialogLayer {
  public:
    void ShowMessage(const QString& text) override { messages << text; }
    void ShowFaultReport(const QString& text) override { faults << text; }
    // The answers in turn (nothing: the prompt was cancelled); with none
    // left, "OK" on the default text.  `onPrompt` runs first and may still
    // put an answer in.
    std::optional<QString> PromptName(const QString& caption, const QString& prompt,
                                      const QString& defaultText) override {
        prompts << caption + u'|' + prompt + u'|' + defaultText;
        if (onPrompt) onPrompt();
        if (answers.empty()) return defaultText;
        const bool ok = answers.front().has_value();
        const QString name = ok ? *answers.front() : QString();
        answers.pop_front();
        if (!ok) return std::nullopt;
        return name;
    }

    // For a program without a test to fail (a benchmark): the faults on
    // standard error.
    void PrintFaults() const {
        for (const QString& fault : faults) std::fprintf(stderr, "fault: %s\n", qPrintable(fault));
    }

    QStringList messages;
    QStringList faults;
    QStringList prompts;
    std::deque<std::optional<QString>> answers;
    std::function<void()> onPrompt;
};

}  // namespace vektoria
