// TExcel8Driver: a non-visual component that starts the spreadsheet
// application through automation ("Excel.Application"), adds a workbook and
// writes values, formatted text and a sheet name into its first worksheet.
// Every call is late-bound by name. Nothing in the program uses it; it is
// exported from the executable for other code that loads it.
//
// Order of use: construct, Create, any setters and View, Destroy, delete.
// Failures are the automation layer's EOleException, raised to the caller;
// the component handles none itself. A setter, View or Destroy before Create
// (or after a Create that failed before that field was filled) finds an
// empty field and throws EOleException (DispETypeMismatch) without calling
// anything.
#pragma once

#include <QObject>
#include <cstdint>
#include <string>

#include "excel/excel_export.h"
#include "platform/automation.h"

class HALVANE_EXPORT TExcel8Driver : public QObject {
    Q_OBJECT

public:
    using Variant = platform::automation::Variant;

    // Starts nothing; the six fields start empty.
    explicit TExcel8Driver(QObject* Owner);
    // Releases the six references, FCells first and FExcel last; does not
    // quit the application.
    ~TExcel8Driver() override;

    // Starts the application invisibly, adds a workbook and fills the fields.
    void Create();
    // Shows the application window.
    void View();
    // Puts the caller's value, unchanged, into the cell (row and column from 1).
    void SetCellValue(int32_t Row, int32_t Column, Variant Value);
    // Writes text (8-bit, the system's code page) into the cell; a non-zero
    // style also sets the six font properties from its bits (0x01 bold, 0x02
    // italic, 0x04 strikethrough, 0x08 subscript, 0x10 superscript, 0x20 underline).
    void SetCellText(int32_t Row, int32_t Column, int32_t Style, std::string Text);
    // Renames the first worksheet, keeping the first 24 characters of name.
    void SetSheetName(std::string Name);
    // Asks the application to quit; the fields keep their references.
    void Destroy();

private:
    // Declared in the order Create fills them; destroyed in reverse.
    Variant FExcel;
    Variant FWorkbooks;
    Variant FWorkbook;
    Variant FSheets;
    Variant FSheet;
    Variant FCells;
};

namespace Excel8driver {
// Registers TExcel8Driver on the palette page "MyPackage"; throws
// components::EComponentError when no development environment is loaded.
HALVANE_EXPORT void Register();
}  // namespace Excel8driver
