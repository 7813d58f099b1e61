#include "excel/excel.h"

#include "excel/components.h"

using namespace platform::automation;

namespace {

// The font properties SetCellText puts, in the order it puts them, each with
// the style bit that makes it true.
struct FontStyle {
    const char16_t* name;
    int32_t bit;
};
constexpr FontStyle FontStyles[] = {{u"Bold", 0x01},        {u"Italic", 0x02},    {u"Underline", 0x20},
                                    {u"Superscript", 0x10}, {u"Subscript", 0x08}, {u"Strikethrough", 0x04}};

// Sheet names are cut to this many 8-bit characters.
constexpr size_t SheetNameLength = 24;

}  // namespace

TExcel8Driver::TExcel8Driver(QObject* Owner) : QObject(Owner) {}

// The fields release their references as members, in reverse declaration
// order, before the inherited destructor runs.
TExcel8Driver::~TExcel8Driver() = default;

void TExcel8Driver::Create() {
    FExcel = CreateOleObject(u"Excel.Application");
    FWorkbooks = Get(FExcel, u"Workbooks");
    Call(FWorkbooks, u"Add");
    FWorkbook = Get(FWorkbooks, u"Item", {Variant::Int32(1)});
    Call(FWorkbook, u"Activate");
    FSheets = Get(FWorkbook, u"Sheets");
    FSheet = Get(FSheets, u"Item", {Variant::Int32(1)});
    Call(FSheet, u"Activate");
    FCells = Get(FSheet, u"Cells");
}

void TExcel8Driver::View() {
    Put(FExcel, u"Visible", Variant::Bool(true));
}

void TExcel8Driver::SetCellValue(int32_t Row, int32_t Column, Variant Value) {
    const Variant cell = Get(FCells, u"Cells", {Variant::Int32(Row), Variant::Int32(Column)});
    Put(cell, u"Value", Value);
}

void TExcel8Driver::SetCellText(int32_t Row, int32_t Column, int32_t Style, std::string Text) {
    const Variant cell = Get(FCells, u"Cells", {Variant::Int32(Row), Variant::Int32(Column)});
    Put(cell, u"Value", Variant::String(AnsiToOleString(Text)));
    if (Style == 0) return;
    const Variant font = Get(cell, u"Font");
    for (const FontStyle& style : FontStyles) Put(font, style.name, Variant::Bool((Style & style.bit) != 0));
}

void TExcel8Driver::SetSheetName(std::string Name) {
    if (Name.size() > SheetNameLength) Name.resize(AnsiPrefixLength(Name, SheetNameLength));
    Call(FSheet, u"Select");
    Put(FSheet, u"Name", Variant::String(AnsiToOleString(Name)));
}

void TExcel8Driver::Destroy() {
    Call(FExcel, u"Quit");
}

namespace Excel8driver {

void Register() {
    components::RegisterComponents(QStringLiteral("MyPackage"), {&TExcel8Driver::staticMetaObject});
}

}  // namespace Excel8driver
