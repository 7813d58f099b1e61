#!/bin/sh
# Checks that the executable exports the spreadsheet driver: the class with
# its constructor, destructor and methods, and Excel8driver::Register.
# Usage: exported_symbols.sh path/to/halvane
set -eu
exe="$1"
symbols=$(nm -D -C --defined-only "$exe")
missing=0
for wanted in \
    'TExcel8Driver::TExcel8Driver(QObject*)' \
    'TExcel8Driver::~TExcel8Driver()' \
    'TExcel8Driver::Create()' \
    'TExcel8Driver::View()' \
    'TExcel8Driver::SetCellValue(int, int, platform::automation::Variant)' \
    'TExcel8Driver::SetCellText(int, int, int, std::' \
    'TExcel8Driver::SetSheetName(std::' \
    'TExcel8Driver::Destroy()' \
    'TExcel8Driver::staticMetaObject' \
    'Excel8driver::Register()'
do
    if ! printf '%s\n' "$symbols" | grep -qF " $wanted"; then
        echo "not exported: $wanted" >&2
        missing=1
    fi
done
exit $missing
