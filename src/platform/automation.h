// Late-bound automation in the shape of OLE automation's IDispatch: objects
// whose members are looked up by name and then got, put or called with
// variant arguments. Each backend serves the objects of one automation server
// (Windows: COM; Linux: LibreOffice Calc), and tests can put a recording server
// in its place (SetObjectFactory).
//
// Variant, Dispatch and EOleException are complete in this header, with no
// system header, so that a separately loaded server module can use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform::automation {

// The locale of every name lookup and invocation (LOCALE_SYSTEM_DEFAULT).
constexpr uint32_t LocaleSystemDefault = 0x800;

// The three invocation kinds, with the values of DISPATCH_METHOD,
// DISPATCH_PROPERTYGET and DISPATCH_PROPERTYPUT.
enum class InvokeKind : uint16_t { Method = 1, PropertyGet = 2, PropertyPut = 4 };

// Status codes of the automation layer (HRESULT values, as on Windows).
using HResult = int32_t;
constexpr HResult HResultOf(uint32_t value) {
    return static_cast<HResult>(value);
}
constexpr HResult DispEMemberNotFound = HResultOf(0x80020003);
constexpr HResult DispETypeMismatch = HResultOf(0x80020005);
constexpr HResult DispEUnknownName = HResultOf(0x80020006);
constexpr HResult DispEException = HResultOf(0x80020009);
constexpr HResult DispEBadIndex = HResultOf(0x8002000B);
constexpr HResult DispEBadParamCount = HResultOf(0x8002000E);
constexpr HResult CoEClassString = HResultOf(0x800401F3);
constexpr HResult RegdbEClassNotReg = HResultOf(0x80040154);
constexpr HResult CoEServerExecFailure = HResultOf(0x80080005);
constexpr HResult RpcEDisconnected = HResultOf(0x80010108);

// The automation layer's error: a failed object creation, name lookup or
// invocation. what() is the description in UTF-8: the server's own text when
// the server raised the error.
class EOleException : public std::runtime_error {
public:
    EOleException(HResult code, std::string source, const std::string& description)
        : std::runtime_error(description), code_(code), source_(std::move(source)) {}
    HResult ErrorCode() const { return code_; }
    // Who raised it: the server's name, or empty for the automation layer itself.
    const std::string& Source() const { return source_; }

private:
    HResult code_;
    std::string source_;
};

class Dispatch;
// One reference on an automation object.
using DispatchPtr = std::shared_ptr<Dispatch>;

// The variant types the automation calls use, with their VARTYPE values.
enum class VarType : uint16_t { Empty = 0, I4 = 3, R8 = 5, Date = 7, BStr = 8, Dispatch = 9, Bool = 11 };

// An automation value. Booleans are stored as automation booleans (true = -1);
// a date is a number of days since 30 December 1899, its fraction the time.
class Variant {
public:
    Variant() = default;  // Empty
    static Variant Int32(int32_t value) { return Variant(VarType::I4, value); }
    static Variant Double(double value) { return Variant(VarType::R8, value); }
    static Variant Date(double days) { return Variant(VarType::Date, days); }
    static Variant Bool(bool value) { return Variant(VarType::Bool, static_cast<int16_t>(value ? -1 : 0)); }
    static Variant String(std::u16string value) { return Variant(VarType::BStr, std::move(value)); }
    static Variant Object(DispatchPtr object) { return Variant(VarType::Dispatch, std::move(object)); }

    VarType Type() const { return type_; }
    bool IsEmpty() const { return type_ == VarType::Empty; }
    // Each accessor needs the matching type (AsDouble: R8 or Date).
    int32_t AsInt32() const { return std::get<int32_t>(value_); }
    double AsDouble() const { return std::get<double>(value_); }
    int16_t AsBool() const { return std::get<int16_t>(value_); }
    const std::u16string& AsString() const { return std::get<std::u16string>(value_); }
    // The object of a Dispatch variant; null for every other type.
    Dispatch* AsObject() const {
        const auto* object = std::get_if<DispatchPtr>(&value_);
        return object != nullptr ? object->get() : nullptr;
    }
    const DispatchPtr& ObjectReference() const { return std::get<DispatchPtr>(value_); }

    // Same type and value; objects compare by identity.
    bool operator==(const Variant& other) const { return type_ == other.type_ && value_ == other.value_; }
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    template <typename T>
    Variant(VarType type, T value) : type_(type), value_(std::move(value)) {}

    VarType type_ = VarType::Empty;
    std::variant<std::monostate, int32_t, double, int16_t, std::u16string, DispatchPtr> value_;
};

using DispId = int32_t;

// An automation object, as IDispatch: a member is looked up by name, then
// invoked by its id. The reference a DispatchPtr holds is released when the
// last DispatchPtr to the object goes.
class Dispatch {
public:
    virtual ~Dispatch() = default;
    // The id of the member called name (GetIDsOfNames for one name); letter
    // case is ignored. Throws EOleException with DispEUnknownName when the
    // object has no such member.
    virtual DispId GetIDOfName(const std::u16string& name, uint32_t locale) = 0;
    // Invokes the member: args in source order (the first is the member's
    // first parameter; for a put the value comes last). result is null when no
    // result is wanted. Throws EOleException; for an error of the server's
    // own (DispEException) its text travels with the exception.
    virtual void Invoke(DispId member, uint32_t locale, InvokeKind kind, const std::vector<Variant>& args,
                        Variant* result) = 0;
};

// Creates the automation object of a ProgID (class id from the ProgID, then
// an instance asked for IDispatch in a local or in-process server), through
// the object factory set by SetObjectFactory, else the system's.
Variant CreateOleObject(const std::u16string& progId);

// The three kinds of call, each a name lookup and an invocation with the
// locale LocaleSystemDefault. object must hold an automation object;
// otherwise they throw EOleException (DispETypeMismatch) and call nothing.
Variant Get(const Variant& object, const std::u16string& name, const std::vector<Variant>& args = {});
void Put(const Variant& object, const std::u16string& name, const Variant& value);
void Call(const Variant& object, const std::u16string& name, const std::vector<Variant>& args = {});

// Replaces the object factory (null: the system's); returns the previous one.
using ObjectFactory = Variant (*)(const std::u16string& progId);
ObjectFactory SetObjectFactory(ObjectFactory factory);

// ------------------------------------------------------------ backends
// The system's object factory. Windows: COM; Linux: "Excel.Application" is
// served by LibreOffice Calc, any other ProgID is not registered.
Variant SystemCreateObject(const std::u16string& progId);

// An automation string from 8-bit text in the system's ANSI code page
// (Linux: UTF-8; ill-formed bytes become U+FFFD).
std::u16string AnsiToOleString(const std::string& text);

// The length of the longest start of text that has at most maxBytes bytes
// and does not end inside a character of the ANSI code page: maxBytes itself
// unless that would cut a multi-byte character in two.
size_t AnsiPrefixLength(const std::string& text, size_t maxBytes);

}  // namespace platform::automation
