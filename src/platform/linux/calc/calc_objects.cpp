// The spreadsheet application's object model as LibreOffice Calc serves it.
// Each automation object is a Calc object (the office, a document, its sheets,
// a sheet, a cell range, the character properties of a range), and each
// member name maps to UNO calls, in the one table Members below.
//
// LibreOffice's own Excel-compatible object model (the VBA support) is made
// for Basic macros inside a document and does not serve a client outside the
// office, so the members are mapped here.
#include <cmath>
#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontStrikeout.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormatTypes.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/automation.h"
#include "platform/linux/calc/calc_module.h"
#include "platform/linux/calc/office.h"

namespace uno = com::sun::star::uno;
namespace awt = com::sun::star::awt;
namespace beans = com::sun::star::beans;
namespace container = com::sun::star::container;
namespace frame = com::sun::star::frame;
namespace lang = com::sun::star::lang;
namespace sheet = com::sun::star::sheet;
namespace table = com::sun::star::table;
namespace text = com::sun::star::text;
namespace util = com::sun::star::util;
using namespace platform::automation;
using rtl::OUString;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace platform::calc {

namespace {

// Serves each automation call in two steps: GetIDOfName turns a member name into the number of its
// row in Members, and Invoke checks that row against the object's kind, the way of calling and the
// argument count before it runs the row's handler. A handler reaches Calc through the object's
// target and workbook, and returns further objects through Make. They all share one Session, so
// the office, its workbook list and the visible flag are common to them. Handlers index their
// arguments unchecked and let UNO exceptions escape, because Invoke does the counting and the
// translating. HalvaneCalcCreateApplication starts the office and makes the first object.
enum class Kind { Application, Workbooks, Workbook, Sheets, Worksheet, Range, Font };

// The array is indexed by the enumerator's value, so its order must follow Kind: a new kind needs
// its name at the same position. The names appear in the unknown-name message of GetIDOfName.
const char* KindName(Kind kind) {
    static const char* const names[] = {"application", "workbooks", "workbook", "sheets",
                                        "worksheet",   "range",     "font"};
    return names[static_cast<int>(kind)];
}

// What the objects of one application share: its office and the workbooks
// it added, in order.
struct Session {
    // Set once at creation and held through the session by each object, so the Office instance
    // lives at least as long as the last object a client keeps.
    std::shared_ptr<Office> office;
    // WorkbooksAdd appends and AppQuit clears; nothing removes a single entry, so a document keeps
    // its index until the application quits.
    std::vector<uno::Reference<frame::XModel>> workbooks;
    // The answer to a get of Visible, and the source of the Hidden property for workbooks added
    // later. It stays false in a headless office.
    bool visible = false;
};

// A light handle: a kind, which selects the rows of Members that apply, and references to the UNO
// objects behind it. Nothing in it changes after construction, and two handles for the same sheet
// are separate objects over one UNO object.
class CalcObject final : public Dispatch {
public:
    CalcObject(Kind kind, std::shared_ptr<Session> session, uno::Reference<frame::XModel> workbook,
               uno::Reference<uno::XInterface> target)
        : kind(kind), session(std::move(session)), workbook(std::move(workbook)), target(std::move(target)) {}

    DispId GetIDOfName(const std::u16string& name, uint32_t locale) override;
    void Invoke(DispId member, uint32_t locale, InvokeKind how, const std::vector<Variant>& args,
                Variant* result) override;

    const Kind kind;
    // Shared and not copied, so a workbook added through one handle is seen through the others.
    const std::shared_ptr<Session> session;
    // Null for the application and the workbooks collection, which belong to no single document.
    // Handlers below the workbook level need it for the controller and for the number formats.
    const uno::Reference<frame::XModel> workbook;  // the document of a workbook and of all in it
    // Also null for those two kinds. A font has the same target as the range it came from.
    const uno::Reference<uno::XInterface> target;  // the document, the sheets, a sheet, a range or cell
};

using Args = std::vector<Variant>;

// Builds a child object in the session of its parent. Without a workbook argument the child
// inherits the parent's document, as a sheet or a range does; WorkbooksAdd and WorkbooksItem must
// pass one, because the collection they start from has none.
Variant Make(Kind kind, const CalcObject& from, const uno::Reference<uno::XInterface>& target,
             uno::Reference<frame::XModel> workbook = {}) {
    return Variant::Object(
        std::make_shared<CalcObject>(kind, from.session, workbook.is() ? workbook : from.workbook, target));
}

// UNO's characters are UTF-16 code units in an integer type of their own.
OUString Ou(const std::u16string& s) {
    // The length is passed explicitly, so zero characters inside the text survive the conversion.
    return OUString(reinterpret_cast<const sal_Unicode*>(s.data()), static_cast<sal_Int32>(s.size()));
}
std::u16string Std(const OUString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.getStr()), static_cast<size_t>(s.getLength()));
}

// The general refusal, for requests that are well formed but that Calc cannot or will not carry
// out. Wrong types, wrong indexes and wrong argument counts have codes of their own.
[[noreturn]] void Refuse(const std::string& why) {
    throw EOleException(DispEException, ServerName, why);
}
[[noreturn]] void Mismatch(const char* what) {
    throw EOleException(DispETypeMismatch, ServerName, std::string("Type mismatch: ") + what);
}
// what names the item asked for, count is how many exist: asking for sheet 4 of 3 gives "there is
// no sheet 4 (LibreOffice Calc has 3)".
[[noreturn]] void NoSuchItem(const std::string& what, sal_Int32 count) {
    throw EOleException(
        DispEBadIndex, ServerName,
        "Invalid index: there is no " + what + " (LibreOffice Calc has " + std::to_string(count) + ")");
}

// Accepts an integer, or a double or date without a fraction: 3.0 gives 3, while 2.5, a text and a
// truth value are a type mismatch.
int32_t Whole(const Variant& value, const char* what) {
    if (value.Type() == VarType::I4) return value.AsInt32();
    if (value.Type() == VarType::R8 || value.Type() == VarType::Date) {
        const double number = value.AsDouble();
        // The range is tested before the cast, since converting a double outside int32_t is
        // undefined behaviour. NaN fails the comparison with its own floor, and the infinities
        // fail the range test.
        if (number == std::floor(number) && number >= -2147483648.0 && number <= 2147483647.0)
            return static_cast<int32_t>(number);
    }
    Mismatch(what);
}

// Any nonzero number counts as true, so both 1 and -1 do. Empty, dates, texts and objects are a
// type mismatch. AppVisible uses it too, so its mismatch also carries the font wording.
bool Flag(const Variant& value) {
    switch (value.Type()) {
        case VarType::Bool:
            return value.AsBool() != 0;
        case VarType::I4:
            return value.AsInt32() != 0;
        case VarType::R8:
            return value.AsDouble() != 0;
        default:
            Mismatch("a font property is true or false");
    }
}

// Goes from the model through its controller and frame, so the document must still be open in a
// view.
uno::Reference<awt::XWindow> ContainerWindow(const uno::Reference<frame::XModel>& document) {
    return document->getCurrentController()->getFrame()->getContainerWindow();
}

// ------------------------------------------------------------ application
Variant AppWorkbooks(const CalcObject& self, InvokeKind, const Args&) {
    return Make(Kind::Workbooks, self, {});
}

Variant AppVisible(const CalcObject& self, InvokeKind how, const Args& args) {
    // Answers from the session's flag without asking the windows.
    if (how == InvokeKind::PropertyGet) return Variant::Bool(self.session->visible);
    const bool visible = Flag(args[0]);
    // A headless office has no window to show (and ends when asked to show
    // a hidden one): it refuses, rather than claim a window nobody can see.
    if (self.session->office->Headless()) {
        // Putting false is accepted and does nothing, as the flag is already false; only true is
        // an error.
        if (visible) Refuse("LibreOffice Calc runs without a display here, so it has no window to show");
        return {};
    }
    // The flag below changes only after each window has been set. If a call throws on the way, a
    // get still reports the old state.
    for (const auto& document : self.session->workbooks) ContainerWindow(document)->setVisible(visible);
    self.session->visible = visible;
    return {};
}

// Closes the documents first, then ends the office. Later calls on any object of the session then
// depend on the HasQuit test in Invoke.
Variant AppQuit(const CalcObject& self, InvokeKind, const Args&) {
    for (const auto& document : self.session->workbooks) {
        // The try is inside the loop, so a document that fails to close does not keep the
        // remaining ones from being closed.
        try {
            uno::Reference<util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
        } catch (const uno::Exception&) {
            // the office is ended below whatever the document says
        }
    }
    // Drops the references to the documents while the office is still there, before Quit ends it.
    self.session->workbooks.clear();
    self.session->office->Quit();
    return {};
}

// -------------------------------------------------------------- workbooks
Variant WorkbooksAdd(const CalcObject& self, InvokeKind, const Args&) {
    uno::Sequence<beans::PropertyValue> properties(1);
    properties.getArray()[0].Name = "Hidden";
    // Follows the flag at this moment; a later put of Visible reaches the new window through the
    // session's list.
    properties.getArray()[0].Value <<= !self.session->visible;
    const uno::Reference<lang::XComponent> document = self.session->office->Desktop()->loadComponentFromURL(
        "private:factory/scalc", "_blank", 0, properties);
    // Throws when the load gave no document, before anything is added to the list.
    uno::Reference<frame::XModel> model(document, UNO_QUERY_THROW);
    self.session->workbooks.push_back(model);
    return Make(Kind::Workbook, self, model, model);
}

Variant WorkbooksItem(const CalcObject& self, InvokeKind, const Args& args) {
    const auto& books = self.session->workbooks;
    const int32_t index = Whole(args[0], "a workbook's index is a number");
    // The lower bound is needed as well: 0 would pass the comparison with the size, and index - 1
    // would then wrap to a huge position.
    if (index < 1 || static_cast<size_t>(index) > books.size())
        NoSuchItem("workbook " + std::to_string(index), static_cast<sal_Int32>(books.size()));
    const auto& model = books[static_cast<size_t>(index) - 1];
    return Make(Kind::Workbook, self, model, model);
}

Variant WorkbooksCount(const CalcObject& self, InvokeKind, const Args&) {
    return Variant::Int32(static_cast<int32_t>(self.session->workbooks.size()));
}

// --------------------------------------------------------------- workbook
Variant WorkbookActivate(const CalcObject& self, InvokeKind, const Args&) {
    // Activates the frame that shows the document; the session's list and its order stay as they
    // are.
    self.workbook->getCurrentController()->getFrame()->activate();
    return {};
}

Variant WorkbookSheets(const CalcObject& self, InvokeKind, const Args&) {
    const uno::Reference<sheet::XSpreadsheetDocument> document(self.workbook, UNO_QUERY_THROW);
    // The collection becomes the target, and the workbook is inherited, so that the sheets made
    // from it can still find their controller.
    return Make(Kind::Sheets, self, document->getSheets());
}

// ----------------------------------------------------------------- sheets
Variant SheetsItem(const CalcObject& self, InvokeKind, const Args& args) {
    if (args[0].Type() == VarType::BStr) {
        const uno::Reference<container::XNameAccess> byName(self.target, UNO_QUERY_THROW);
        const OUString name = Ou(args[0].AsString());
        // Asked first so that a missing name becomes a bad-index error with the sheet count;
        // otherwise getByName would throw, and Invoke would report a general refusal.
        if (!byName->hasByName(name))
            NoSuchItem("sheet named \"" + Utf8(name) + "\"",
                       static_cast<sal_Int32>(byName->getElementNames().getLength()));
        return Make(Kind::Worksheet, self,
                    uno::Reference<sheet::XSpreadsheet>(byName->getByName(name), UNO_QUERY_THROW));
    }
    const uno::Reference<container::XIndexAccess> sheets(self.target, UNO_QUERY_THROW);
    const int32_t index = Whole(args[0], "a sheet's index is a number or a name");
    // Clients count from 1 and UNO from 0: with three sheets, 1 to 3 are accepted and become 0 to
    // 2.
    if (index < 1 || index > sheets->getCount())
        NoSuchItem("sheet " + std::to_string(index), sheets->getCount());
    return Make(Kind::Worksheet, self,
                uno::Reference<sheet::XSpreadsheet>(sheets->getByIndex(index - 1), UNO_QUERY_THROW));
}

Variant SheetsCount(const CalcObject& self, InvokeKind, const Args&) {
    return Variant::Int32(uno::Reference<container::XIndexAccess>(self.target, UNO_QUERY_THROW)->getCount());
}

// -------------------------------------------------------------- worksheet
// Calc selects a sheet by making it the active one.
Variant SheetActivate(const CalcObject& self, InvokeKind, const Args&) {
    // The active sheet belongs to the view, not to the document, so it is set on the controller.
    // The query throws if the controller is no spreadsheet view.
    const uno::Reference<sheet::XSpreadsheetView> view(self.workbook->getCurrentController(),
                                                       UNO_QUERY_THROW);
    view->setActiveSheet(uno::Reference<sheet::XSpreadsheet>(self.target, UNO_QUERY_THROW));
    return {};
}

// One cell of a range, counted from 1 at the range's top left corner.
Variant CellOf(const CalcObject& self, const Args& args) {
    const int32_t row = Whole(args[0], "a row is a number");
    const int32_t column = Whole(args[1], "a column is a number");
    const auto outside = [&]() {
        Refuse("row " + std::to_string(row) + ", column " + std::to_string(column) + " is outside the sheet");
    };
    // Tested before the subtraction below, which would overflow for the smallest int32_t.
    if (row < 1 || column < 1) outside();
    const uno::Reference<table::XCellRange> range(self.target, UNO_QUERY_THROW);
    // The upper bounds are left to the range itself, whose exception is turned into the same
    // message as a position below 1.
    try {
        return Make(Kind::Range, self, range->getCellByPosition(column - 1, row - 1));
    } catch (const lang::IndexOutOfBoundsException&) {
        outside();
    }
    // Not reached, because outside always throws; the lambda is not marked as such, so the
    // function still needs a return here.
    return {};
}

Variant SheetCells(const CalcObject& self, InvokeKind, const Args& args) {
    // The object made is of kind Range over the sheet's own UNO object, so a font taken from it
    // covers the whole sheet.
    if (args.empty()) return Make(Kind::Range, self, self.target);  // the whole sheet is a range
    // The table can only state a span of 0 to 2 arguments, so a single one gets this far and is
    // refused here.
    if (args.size() != 2) throw EOleException(DispEBadParamCount, ServerName, "Invalid number of parameters");
    return CellOf(self, args);
}

// A put takes a text only; a number is a type mismatch and is not converted.
Variant SheetName(const CalcObject& self, InvokeKind how, const Args& args) {
    const uno::Reference<container::XNamed> named(self.target, UNO_QUERY_THROW);
    if (how == InvokeKind::PropertyGet) return Variant::String(Std(named->getName()));
    if (args[0].Type() != VarType::BStr) Mismatch("a sheet's name is a text");
    const OUString name = Ou(args[0].AsString());
    named->setName(name);
    // Calc keeps its old name when it refuses a new one, and says nothing.
    if (named->getName() != name) Refuse("LibreOffice Calc refused the sheet name \"" + Utf8(name) + "\"");
    return {};
}

// ------------------------------------------------------------------ range
sal_Int16 FormatType(const CalcObject& self, const uno::Reference<beans::XPropertySet>& cell) {
    sal_Int32 key = 0;
    cell->getPropertyValue("NumberFormat") >>= key;
    const uno::Reference<util::XNumberFormatsSupplier> supplier(self.workbook, UNO_QUERY_THROW);
    sal_Int16 type = 0;
    supplier->getNumberFormats()->getByKey(key)->getPropertyValue("Type") >>= type;
    return type;
}

// Gives the cell the document's standard format of a type, unless its
// format already is of that type.
void EnsureFormat(const CalcObject& self, const uno::Reference<beans::XPropertySet>& cell, sal_Int16 type) {
    // All bits of the type must be present, and extra ones do no harm. DATETIME is DATE and TIME
    // together, so a plain date format does not satisfy DATETIME and is replaced, while a date and
    // time format satisfies DATE and is kept.
    if ((FormatType(self, cell) & type) == type) return;
    const uno::Reference<util::XNumberFormatsSupplier> supplier(self.workbook, UNO_QUERY_THROW);
    const uno::Reference<util::XNumberFormatTypes> types(supplier->getNumberFormats(), UNO_QUERY_THROW);
    // The empty locale asks for the format in the default language.
    cell->setPropertyValue("NumberFormat", uno::Any(types->getStandardFormat(type, lang::Locale())));
}

// Stores the content and then adjusts the format where the type needs it, since a cell has no type
// of its own for dates and truth values: ReadValue tells them from numbers by the format alone.
void WriteValue(const CalcObject& self, const uno::Reference<table::XCell>& cell, const Variant& value) {
    const uno::Reference<beans::XPropertySet> properties(cell, UNO_QUERY_THROW);
    switch (value.Type()) {
        case VarType::Empty:
            // Clears the content only. The flags leave out formatting, so the cell keeps its
            // number format and font.
            uno::Reference<sheet::XSheetOperation>(cell, UNO_QUERY_THROW)
                ->clearContents(sheet::CellFlags::VALUE | sheet::CellFlags::DATETIME |
                                sheet::CellFlags::STRING | sheet::CellFlags::FORMULA);
            return;
        case VarType::I4:
        case VarType::R8:
            // An integer is stored as a double and therefore reads back as one. Of the existing
            // formats only a logical one is replaced, so a number written to a date cell reads
            // back as a date.
            cell->setValue(value.Type() == VarType::I4 ? value.AsInt32() : value.AsDouble());
            // A number shows as a number, also where a truth value stood.
            if (FormatType(self, properties) & util::NumberFormat::LOGICAL)
                EnsureFormat(self, properties, util::NumberFormat::NUMBER);
            return;
        case VarType::Date: {
            // The day count is stored unchanged. Without a fraction it gets a date format, with
            // one a date and time format: 45000 shows a date, 45000.5 a date and noon.
            const double days = value.AsDouble();
            cell->setValue(days);
            EnsureFormat(self, properties,
                         days == std::floor(days) ? util::NumberFormat::DATE : util::NumberFormat::DATETIME);
            return;
        }
        case VarType::Bool:
            // Stored as 1 or 0; without the logical format below it would read back as a number.
            cell->setValue(value.AsBool() != 0 ? 1 : 0);
            EnsureFormat(self, properties, util::NumberFormat::LOGICAL);
            return;
        case VarType::BStr:
            // Written as text, never read as a formula or a number.
            uno::Reference<text::XText>(cell, UNO_QUERY_THROW)->setString(Ou(value.AsString()));
            return;
        case VarType::Dispatch:
            Mismatch("an object is not a cell's value");
    }
}

// Chooses the result type by the cell's content first and, for numbers, by the number format. An
// empty cell gives an empty variant, not an empty text.
Variant ReadValue(const CalcObject& self, const uno::Reference<table::XCell>& cell) {
    const uno::Reference<beans::XPropertySet> properties(cell, UNO_QUERY_THROW);
    // Shared by plain numbers and formulas with a numeric result, so that a formula in a date
    // format also gives a date.
    const auto number = [&]() {
        const double value = cell->getValue();
        const sal_Int16 type = FormatType(self, properties);
        if (type & util::NumberFormat::LOGICAL) return Variant::Bool(value != 0);
        // Either bit is enough: a time alone is returned as a date too.
        if (type & (util::NumberFormat::DATE | util::NumberFormat::TIME)) return Variant::Date(value);
        return Variant::Double(value);
    };
    switch (cell->getType()) {
        case table::CellContentType_EMPTY:
            return {};
        case table::CellContentType_VALUE:
            return number();
        case table::CellContentType_FORMULA: {
            // Stays 0 if the property gives no number, and the formula is then read as text. Any
            // result other than VALUE, such as a text or an error, also leaves the switch and
            // returns the cell's text.
            sal_Int32 result = 0;
            properties->getPropertyValue("FormulaResultType2") >>= result;
            if (result == sheet::FormulaResult::VALUE) return number();
            break;
        }
        default:
            break;
    }
    return Variant::String(Std(uno::Reference<text::XText>(cell, UNO_QUERY_THROW)->getString()));
}

Variant RangeValue(const CalcObject& self, InvokeKind how, const Args& args) {
    // Queried without throwing: a range of several cells has no XCell, and the null reference
    // leads to a clear message.
    const uno::Reference<table::XCell> cell(self.target, UNO_QUERY);
    if (!cell.is()) Refuse("LibreOffice Calc: a value is read and written one cell at a time");
    if (how == InvokeKind::PropertyGet) return ReadValue(self, cell);
    WriteValue(self, cell, args[0]);
    return {};
}

// Counts from the corner of this range, not of the sheet: in a range starting at B2, row 1, column
// 1 is B2.
Variant RangeCells(const CalcObject& self, InvokeKind, const Args& args) {
    return CellOf(self, args);
}

Variant RangeFont(const CalcObject& self, InvokeKind, const Args&) {
    // Passes the range on as it is, so a put on the font changes the range at once, with no step
    // to apply it.
    return Make(Kind::Font, self, self.target);
}

// ------------------------------------------------------------------- font
// A character property of the range that is on or off.
template <typename T>
Variant CharFlag(const CalcObject& self, InvokeKind how, const Args& args, const char* property, T on,
                 T off) {
    const uno::Reference<beans::XPropertySet> range(self.target, UNO_QUERY_THROW);
    const OUString name = OUString::createFromAscii(property);
    if (how == InvokeKind::PropertyGet) {
        // Starts as off, so a property that yields no T reads as false. Only the exact on value
        // reads as true: a double underline, for example, is false here.
        T value = off;
        range->getPropertyValue(name) >>= value;
        return Variant::Bool(value == on);
    }
    range->setPropertyValue(name, uno::Any(Flag(args[0]) ? on : off));
    return {};
}

Variant FontBold(const CalcObject& self, InvokeKind how, const Args& args) {
    return CharFlag<float>(self, how, args, "CharWeight", awt::FontWeight::BOLD, awt::FontWeight::NORMAL);
}
Variant FontItalic(const CalcObject& self, InvokeKind how, const Args& args) {
    return CharFlag(self, how, args, "CharPosture", awt::FontSlant_ITALIC, awt::FontSlant_NONE);
}
Variant FontUnderline(const CalcObject& self, InvokeKind how, const Args& args) {
    return CharFlag<sal_Int16>(self, how, args, "CharUnderline", awt::FontUnderline::SINGLE,
                               awt::FontUnderline::NONE);
}
Variant FontStrikethrough(const CalcObject& self, InvokeKind how, const Args& args) {
    return CharFlag<sal_Int16>(self, how, args, "CharStrikeout", awt::FontStrikeout::SINGLE,
                               awt::FontStrikeout::NONE);
}

// Calc keeps superscript and subscript in a cell's text, not in its format:
// they apply to the text the cell holds. sign: +1 superscript, -1 subscript.
// Putting one false clears it only when it is the one set, so that
// Superscript = true, Subscript = false leaves the text raised.
Variant FontPosition(const CalcObject& self, InvokeKind how, const Args& args, int sign) {
    const uno::Reference<table::XCell> cell(self.target, UNO_QUERY);
    if (!cell.is()) Refuse("LibreOffice Calc keeps superscript and subscript in the text of one cell");
    const table::CellContentType content = cell->getType();
    // A formula is not text here, even when its result is.
    if (content != table::CellContentType_TEXT) {
        // The get is tested first because its argument list is empty and args[0] does not exist.
        // For a cell without text a get gives false and a put of false does nothing; a put of true
        // is ignored on an empty cell and refused on a number or formula.
        if (how == InvokeKind::PropertyGet || !Flag(args[0]) || content == table::CellContentType_EMPTY)
            return how == InvokeKind::PropertyGet ? Variant::Bool(false) : Variant();
        Refuse("LibreOffice Calc raises or lowers text only; the cell holds a number or a formula");
    }
    const uno::Reference<text::XText> text(cell, UNO_QUERY_THROW);
    const uno::Reference<text::XTextCursor> cursor = text->createTextCursor();
    // Moves to the start without selecting, then to the end while extending, so the cursor spans
    // the whole text and its properties apply to all of it.
    cursor->gotoStart(false);
    cursor->gotoEnd(true);
    const uno::Reference<beans::XPropertySet> characters(cursor, UNO_QUERY_THROW);
    sal_Int16 escapement = 0;
    characters->getPropertyValue("CharEscapement") >>= escapement;
    // Only the sign counts, so text raised by another amount than 33 still reads as superscript.
    const bool set = sign > 0 ? escapement > 0 : escapement < 0;
    if (how == InvokeKind::PropertyGet) return Variant::Bool(set);
    const bool wanted = Flag(args[0]);
    // This is what protects the other position: with an escapement of 33, a put of Subscript =
    // false finds set false and wanted false and leaves the 33 alone.
    if (wanted == set) return {};
    // Calc's own raised and lowered positions: a third of the line, 58 % high.
    characters->setPropertyValue("CharEscapement", uno::Any(static_cast<sal_Int16>(wanted ? sign * 33 : 0)));
    // Goes together with the escapement: clearing must restore 100, or the text would return to
    // the line but stay small. The casts matter, as the conditional yields an int and the Any
    // would carry the wrong type.
    characters->setPropertyValue("CharEscapementHeight", uno::Any(static_cast<sal_Int8>(wanted ? 58 : 100)));
    return {};
}
Variant FontSuperscript(const CalcObject& self, InvokeKind how, const Args& args) {
    return FontPosition(self, how, args, +1);
}
Variant FontSubscript(const CalcObject& self, InvokeKind how, const Args& args) {
    return FontPosition(self, how, args, -1);
}

// ------------------------------------------------------------- the table
constexpr uint16_t Method = 1, Get = 2, Put = 4;
using Handler = Variant (*)(const CalcObject& self, InvokeKind how, const Args& args);
// One row of the table. Its position in Members is the DispId that clients receive, so the same
// name has a different id for each kind: Item is 4 for the workbooks and 8 for the sheets.
struct Member {
    Kind object;
    const char16_t* name;
    // The ways of calling that are allowed, joined from Method, Get and Put; Add and Item take
    // both a call and a get, since clients use either form.
    uint16_t kinds;
    uint8_t minArgs, maxArgs;  // of a get or a call; a put takes its value alone
    // Runs only after Invoke has checked the count. A handler that allows both get and put must
    // look at how before it touches args[0].
    Handler handler;
};

// clang-format off
const Member Members[] = {
    // object           member            kinds         args  Calc
    {Kind::Application, u"Workbooks",     Get,          0, 0, AppWorkbooks},      // the documents this application added
    {Kind::Application, u"Visible",       Get | Put,    0, 0, AppVisible},        // their frames' container windows (none when headless)
    {Kind::Application, u"Quit",          Method,       0, 0, AppQuit},           // close them, terminate the desktop, end the office
    {Kind::Workbooks,   u"Add",           Method | Get, 0, 0, WorkbooksAdd},      // loadComponentFromURL private:factory/scalc, hidden
    {Kind::Workbooks,   u"Item",          Get | Method, 1, 1, WorkbooksItem},     // the n-th of those documents
    {Kind::Workbooks,   u"Count",         Get,          0, 0, WorkbooksCount},
    {Kind::Workbook,    u"Activate",      Method,       0, 0, WorkbookActivate},  // XFrame::activate
    {Kind::Workbook,    u"Sheets",        Get,          0, 0, WorkbookSheets},    // XSpreadsheetDocument::getSheets
    {Kind::Sheets,      u"Item",          Get | Method, 1, 1, SheetsItem},        // getByIndex(n - 1), getByName
    {Kind::Sheets,      u"Count",         Get,          0, 0, SheetsCount},
    {Kind::Worksheet,   u"Activate",      Method,       0, 0, SheetActivate},     // XSpreadsheetView::setActiveSheet
    {Kind::Worksheet,   u"Select",        Method,       0, 0, SheetActivate},     // the same
    {Kind::Worksheet,   u"Cells",         Get,          0, 2, SheetCells},        // the sheet as a cell range, or one cell
    {Kind::Worksheet,   u"Name",          Get | Put,    0, 0, SheetName},         // XNamed, refusals reported
    {Kind::Range,       u"Cells",         Get,          2, 2, RangeCells},        // getCellByPosition(column - 1, row - 1)
    {Kind::Range,       u"Value",         Get | Put,    0, 0, RangeValue},        // setValue/setString, date and truth formats
    {Kind::Range,       u"Font",          Get,          0, 0, RangeFont},         // the range's character properties
    {Kind::Font,        u"Bold",          Get | Put,    0, 0, FontBold},          // CharWeight BOLD / NORMAL
    {Kind::Font,        u"Italic",        Get | Put,    0, 0, FontItalic},        // CharPosture ITALIC / NONE
    {Kind::Font,        u"Underline",     Get | Put,    0, 0, FontUnderline},     // CharUnderline SINGLE / NONE
    {Kind::Font,        u"Strikethrough", Get | Put,    0, 0, FontStrikethrough}, // CharStrikeout SINGLE / NONE
    {Kind::Font,        u"Superscript",   Get | Put,    0, 0, FontSuperscript},   // CharEscapement of the cell's text
    {Kind::Font,        u"Subscript",     Get | Put,    0, 0, FontSubscript},     // the same, lowered
};
// clang-format on

std::string Ascii(const char16_t* name) {
    // For error messages only; a character outside ASCII becomes a question mark.
    std::string out;
    for (; *name != 0; ++name) out.push_back(*name < 0x80 ? static_cast<char>(*name) : '?');
    return out;
}

// Searches the rows of this object's kind, ignoring case, and returns the first match, so a name
// must appear only once per kind. The locale plays no part.
DispId CalcObject::GetIDOfName(const std::u16string& name, uint32_t) {
    for (size_t i = 0; i < std::size(Members); ++i)
        if (Members[i].object == kind && SameIgnoringCase(Members[i].name, name))
            return static_cast<DispId>(i);
    throw EOleException(DispEUnknownName, ServerName,
                        "Unknown name: LibreOffice Calc's " + std::string(KindName(kind)) +
                            " has no member \"" + Utf8(Ou(name)) + "\"");
}

void CalcObject::Invoke(DispId id, uint32_t, InvokeKind how, const std::vector<Variant>& args,
                        Variant* result) {
    // Bounds come before the lookup. The kind is compared as well, because an id is valid only for
    // the kind it was asked from: 8, the sheets' Item, is not found on a workbooks object.
    if (id < 0 || static_cast<size_t>(id) >= std::size(Members) || Members[id].object != kind)
        throw EOleException(DispEMemberNotFound, ServerName, "Member not found");
    const Member& member = Members[id];
    // The value of how is used directly as a bit of kinds, so Method, Get and Put must keep the
    // values of the matching InvokeKind enumerators.
    const auto howBit = static_cast<uint16_t>(how);
    if ((member.kinds & howBit) == 0)
        throw EOleException(DispEMemberNotFound, ServerName,
                            "Member not found: \"" + Ascii(member.name) + "\" cannot be " +
                                (how == InvokeKind::PropertyPut   ? "put"
                                 : how == InvokeKind::PropertyGet ? "got"
                                                                  : "called"));
    // A put must bring exactly its value; the limits in the table apply to gets and calls, which
    // is why Visible has 0, 0 and can still be put.
    const bool countOk = how == InvokeKind::PropertyPut
                             ? args.size() == 1
                             : args.size() >= member.minArgs && args.size() <= member.maxArgs;
    if (!countOk)
        throw EOleException(DispEBadParamCount, ServerName,
                            "Invalid number of parameters for \"" + Ascii(member.name) + "\"");
    // Asked before the handler runs, so after Quit no member reaches for UNO objects of an ended
    // office, and a second Quit fails here too.
    if (session->office->HasQuit())
        throw EOleException(RpcEDisconnected, ServerName, "LibreOffice Calc has quit");
    try {
        Variant value = member.handler(*this, how, args);
        // Written only when the handler has succeeded, so a failed call leaves the caller's
        // variant alone. A null result discards the value.
        if (result != nullptr) *result = std::move(value);
    } catch (const lang::DisposedException& e) {
        // DisposedException derives from uno::Exception, so it must be caught first; otherwise an
        // office that ended by itself would look like an ordinary refusal instead of a lost
        // connection.
        throw EOleException(RpcEDisconnected, ServerName,
                            "LibreOffice Calc is no longer running: " + Utf8(e.Message));
    } catch (const uno::Exception& e) {
        // The message may be empty, and then the colon is left out as well.
        const std::string text = Utf8(e.Message);
        Refuse("LibreOffice Calc refused \"" + Ascii(member.name) + "\"" + (text.empty() ? "" : ": " + text));
    }
}

}  // namespace

}  // namespace platform::calc

// The application object gets neither workbook nor target. *application is assigned last, so it
// keeps its old value when the start throws.
extern "C" __attribute__((visibility("default"))) void HalvaneCalcCreateApplication(
    const platform::calc::StartOptions* options, platform::automation::Variant* application) {
    using namespace platform::calc;
    auto session = std::make_shared<Session>();
    session->office = Office::Start(*options);
    *application = Variant::Object(std::make_shared<CalcObject>(
        Kind::Application, session, uno::Reference<frame::XModel>(), uno::Reference<uno::XInterface>()));
}

extern "C" __attribute__((visibility("default"))) void* HalvaneCalcUnoObject(
    const platform::automation::Dispatch* object) {
    // Gives null for a null pointer and for objects of another class. The application and the
    // workbooks collection have no target and give null below.
    const auto* calc = dynamic_cast<const platform::calc::CalcObject*>(object);
    if (calc == nullptr || !calc->target.is()) return nullptr;
    // Acquired for the caller, who must release it; the pointer stays valid even after the
    // automation object is gone.
    calc->target->acquire();
    return calc->target.get();
}
