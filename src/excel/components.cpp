/*
 * Forwards component registration through a global function pointer that starts null and has to be
 * set before the first call.
 */
#include "excel/components.h"

namespace components {

RegisterComponentsHook RegisterComponentsProc = nullptr;

void RegisterComponents(const QString& page, const QList<ComponentClass>& classes) {
    if (RegisterComponentsProc == nullptr)
        throw EComponentError(
            "components cannot be registered: no development environment has set a "
            "registration hook");
    RegisterComponentsProc(page, classes);
}

}  // namespace components
