#include "command.h"

#include <cfenv>
#include <exception>
#include <new>

#include "arith_fault.h"
#include "dialogs.h"
#include "text_file.h"

namespace vektoria {

namespace {

// The fault's own text: the program's faults carry German texts of their
// own; no library's (English) text ever reaches the user.
QString FaultText(const std::exception_ptr& fault) {
    try {
        std::rethrow_exception(fault);
    } catch (const ArithFault& f) {
        return QString::fromUtf8(f.what());
    } catch (const FileFault& f) {
        return QString::fromUtf8(f.what());
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Zu wenig Arbeitsspeicher");
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

}  // namespace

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
    ResetFloatingPointState();
    Dialogs().ShowFaultReport(FaultReportText(FaultText(fault)));
}

}  // namespace vektoria
