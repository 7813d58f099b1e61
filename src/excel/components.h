// Component registration, as the class library offers it to a development
// environment: the environment sets RegisterComponentsProc when it loads the
// program, and RegisterComponents hands it a palette page with its classes.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <stdexcept>

#include "excel/excel_export.h"

namespace components {

// A component class, known by its meta-object.
using ComponentClass = const QMetaObject*;
using RegisterComponentsHook = void (*)(const QString& page, const QList<ComponentClass>& classes);

// The development environment's registration hook; null when none is loaded.
extern HALVANE_EXPORT RegisterComponentsHook RegisterComponentsProc;

// The class library's component-registration error.
class HALVANE_EXPORT EComponentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Passes page and classes to RegisterComponentsProc. Throws EComponentError
// when no hook is set.
HALVANE_EXPORT void RegisterComponents(const QString& page, const QList<ComponentClass>& classes);

}  // namespace components
