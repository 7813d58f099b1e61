// The entry points of the LibreOffice Calc module (halvane-calc.so), which
// the Linux automation backend loads when "Excel.Application" is first
// created. The module links LibreOffice's UNO libraries; the program does not.
#pragma once

#include <string>

#include "platform/automation.h"

namespace platform::calc {

// How to start the office.
struct StartOptions {
    std::string soffice;     // the soffice program to run
    std::string programDir;  // LibreOffice's program folder (fundamentalrc, the UNO libraries)
    bool headless = true;    // no display or no windowing plugin: run without any
};

}  // namespace platform::calc

extern "C" {
// Starts an office of its own (private profile, private pipe), connects to it
// and stores its application object in *application. Throws
// platform::automation::EOleException on failure, with nothing left running.
using HalvaneCalcCreateApplicationFn = void (*)(const platform::calc::StartOptions* options,
                                                platform::automation::Variant* application);
// For tests: the UNO object (com::sun::star::uno::XInterface*, acquired once
// for the caller) behind an object of the module (a workbook's document, a
// worksheet, a cell range), or null for any other object.
using HalvaneCalcUnoObjectFn = void* (*)(const platform::automation::Dispatch* object);
}
