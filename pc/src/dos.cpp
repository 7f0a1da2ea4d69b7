// The DOS services.
#include "pc/src/machine_impl.h"

#include <algorithm>
#include <cstdio>

namespace pc {

// ================================================================ DOS

DosVersion dosVersion() {
    const Settings& s = current().settings;
    return {s.dosMajor, s.dosMinor};
}

void setCriticalErrorHandler(CriticalErrorHandler handler) {
    current().criticalHandler = std::move(handler);
}

ExtendedError extendedError() {
    return current().lastError;
}

void setExtendedError(const ExtendedError& e) {
    current().lastError = e;
}

} // namespace pc
