// The DOS services.
#include "pc/src/dos.h"

#include "pc/src/machine_impl.h"

namespace pc {

DosVersion dosVersion() {
    return current().dos.version();
}

// Replaces the handler set before; after an empty one, criticalError() answers Fail.
void setCriticalErrorHandler(CriticalErrorHandler handler) {
    current().dos.setCriticalErrorHandler(std::move(handler));
}

// Returned by value: a later setExtendedError() does not change the caller's copy.
ExtendedError extendedError() {
    return current().dos.extendedError();
}

void setExtendedError(const ExtendedError& e) {
    current().dos.setExtendedError(e);
}

} // namespace pc
