/*
 * Runs each user command from a reset floating-point state and turns any exception it throws into
 * a German fault report. Texts come from file faults, from running out of memory, or from
 * exception types whose tests AddOwnFaultType registered; any other exception reads as unknown.
 */
#include "app/toolkit/command.h"

#include <algorithm>
#include <cfenv>
#include <exception>
#include <new>
#include <vector>

#include "app/toolkit/dialogs.h"
#include "app/toolkit/text_file.h"

namespace vektoria {

namespace {

std::vector<OwnFaultTest>& OwnFaultTests() {
    // A function-local static, so registrations made during other files' static initialisation
    // find the list already built.
    static std::vector<OwnFaultTest> tests;
    return tests;
}

bool IsOwnFault(const std::exception& fault) {
    for (OwnFaultTest test : OwnFaultTests())
        if (test(fault)) return true;
    return false;
}

QString FaultText(const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const FileFault& f) {
        return QString::fromUtf8(f.what());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Zu wenig Arbeitsspeicher");
    } catch (const std::exception& f) {
        if (IsOwnFault(f)) return QString::fromUtf8(f.what());
        return QStringLiteral("Unbekannter Fehler");
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

}  // namespace

void AddOwnFaultType(OwnFaultTest test) {
    auto& tests = OwnFaultTests();
    if (std::find(tests.begin(), tests.end(), test) == tests.end()) tests.push_back(test);
}

void ResetFloatingPointState() {
    std::fesetenv(FE_DFL_ENV);
    std::fesetround(FE_TONEAREST);
}

void RunCommand(const std::function<void()>& command) {
    ResetFloatingPointState();
    std::exception_ptr fault;
    try {
        command();
    } catch (...) {
        fault = std::current_exception();
    }
    if (!fault) return;
    // Reset again so that the dialog runs without any state the failed command changed.
    ResetFloatingPointState();
    Dialogs().ShowFaultReport(FaultReportText(FaultText(fault)));
}

}  // namespace vektoria
