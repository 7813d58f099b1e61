// Windows: COM late binding. The class id comes from the ProgID, the
// instance is asked for IDispatch in a local or in-process server, and every
// call is IDispatch's name lookup and invocation. The calling thread must
// have COM initialised, as the application's main thread has.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "platform/utf8.h"

namespace platform::automation {

namespace {

// wchar_t has 16 bits on Windows, so the UTF-16 units go across one for one and a surrogate pair
// stays whole.
std::wstring Wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

// The length is in UTF-16 units and decides where the text ends, so a zero character inside it
// does not cut it short.
std::string Utf8(const wchar_t* text, size_t length) {
    return EncodeUtf8(std::u16string(text, text + length));
}

// COM treats a null BSTR as an empty string, so null is a normal input here. The length is the one
// stored with the BSTR.
std::string BstrText(BSTR text) {
    return text != nullptr ? Utf8(text, SysStringLen(text)) : std::string();
}

// The system's text for a status code, without its line break.
std::string SystemText(HRESULT code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and writes its address through the cast
    // pointer, so it must be copied before LocalFree. IGNORE_INSERTS leaves placeholders such as
    // %1 as they are, since there are no arguments to fill them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length > 0 ? Utf8(buffer, length) : std::string();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    // A code the system has no text for still gives a readable message: 0x80020009 would become
    // "error 0x80020009".
    if (text.empty()) {
        char hex[32];
        wsprintfA(hex, "error 0x%08lX", static_cast<unsigned long>(code));
        text = hex;
    }
    return text;
}

[[noreturn]] void Fail(HRESULT code, const std::string& detail = {}) {
    throw EOleException(code, {}, detail.empty() ? SystemText(code) : SystemText(code) + " " + detail);
}

// A VARIANT that clears what it holds.
struct ComVariant {
    VARIANT value;
    ComVariant() { VariantInit(&value); }
    ~ComVariant() { VariantClear(&value); }
    // A copy would hold the same BSTR or interface pointer, and both destructors would then free
    // it.
    ComVariant(const ComVariant&) = delete;
    ComVariant& operator=(const ComVariant&) = delete;
};

class ComObject;
// ComObject::Invoke calls both conversions and they in turn need the complete ComObject, so they
// are declared ahead of it.
void ToVariant(const Variant& from, VARIANT& to);
Variant FromVariant(VARIANT& from);

class ComObject final : public Dispatch {
public:
    // No AddRef happens here, so the caller must hand over a reference it owns. The pointer must
    // not be null, as the destructor releases it without a check.
    explicit ComObject(IDispatch* dispatch) : dispatch_(dispatch) {}  // takes over one reference
    ~ComObject() override { dispatch_->Release(); }
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    IDispatch* Interface() const { return dispatch_; }

    DispId GetIDOfName(const std::u16string& name, uint32_t locale) override {
        std::wstring wide = Wide(name);
        // GetIDsOfNames takes pointers to writable text, hence the local copy of the name.
        LPOLESTR names[1] = {wide.data()};
        DISPID id = 0;
        const HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, names, 1, locale, &id);
        if (FAILED(hr)) Fail(hr, "(\"" + EncodeUtf8(name) + "\")");
        return id;
    }

    void Invoke(DispId member, uint32_t locale, InvokeKind kind, const std::vector<Variant>& args,
                Variant* result) override {
        // DISPPARAMS holds the arguments last first.
        std::vector<ComVariant> values(args.size());
        // raw holds plain bitwise copies for the call, while values owns the strings and
        // references and frees them once. values must therefore outlive the call. If a conversion
        // throws midway, the arguments already converted are still cleared.
        std::vector<VARIANT> raw(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            ToVariant(args[i], values[i].value);
            // With three arguments, i = 0 goes to raw[2] and i = 2 to raw[0].
            raw[args.size() - 1 - i] = values[i].value;
        }
        DISPID putId = DISPID_PROPERTYPUT;
        DISPPARAMS params{};
        params.rgvarg = raw.empty() ? nullptr : raw.data();
        params.cArgs = static_cast<UINT>(raw.size());
        // A property put must name its new value DISPID_PROPERTYPUT, and named arguments come
        // first in rgvarg. The caller therefore passes the value last: arguments 2, 3, 7 become 7,
        // 3, 2, and the one name belongs to the 7.
        if (kind == InvokeKind::PropertyPut) {
            params.rgdispidNamedArgs = &putId;
            params.cNamedArgs = 1;
        }
        ComVariant out;
        EXCEPINFO exception{};
        UINT badArgument = 0;
        const HRESULT hr =
            dispatch_->Invoke(member, IID_NULL, locale, static_cast<WORD>(kind), &params,
                              result != nullptr ? &out.value : nullptr, &exception, &badArgument);
        if (hr == DISP_E_EXCEPTION) {
            // The server's own code and text travel with the error; the
            // generic "exception occurred" only when it gave no code.
            if (exception.pfnDeferredFillIn != nullptr) exception.pfnDeferredFillIn(&exception);
            // The strings of the exception belong to the caller, so they are copied first and then
            // freed, before anything is thrown.
            const std::string source = BstrText(exception.bstrSource);
            std::string text = BstrText(exception.bstrDescription);
            SysFreeString(exception.bstrSource);
            SysFreeString(exception.bstrDescription);
            SysFreeString(exception.bstrHelpFile);
            const HRESULT code = exception.scode != 0 ? exception.scode : hr;
            if (text.empty()) text = SystemText(code);
            throw EOleException(code, source, text);
        }
        if (FAILED(hr)) Fail(hr);
        // The result takes its own copy of a string or its own reference to an object, because out
        // is cleared on return.
        if (result != nullptr) *result = FromVariant(out.value);
    }

private:
    IDispatch* dispatch_;
};

// The target must be initialised and empty, since its old content is overwritten without being
// cleared. Afterwards it owns its string or reference, which VariantClear gives back.
void ToVariant(const Variant& from, VARIANT& to) {
    switch (from.Type()) {
        case VarType::Empty:
            V_VT(&to) = VT_EMPTY;
            return;
        case VarType::I4:
            V_VT(&to) = VT_I4;
            V_I4(&to) = from.AsInt32();
            return;
        case VarType::R8:
            V_VT(&to) = VT_R8;
            V_R8(&to) = from.AsDouble();
            return;
        case VarType::Date:
            V_VT(&to) = VT_DATE;
            V_DATE(&to) = from.AsDouble();
            return;
        case VarType::Bool:
            V_VT(&to) = VT_BOOL;
            // VARIANT_TRUE is -1, not 1, so the flag is translated rather than copied.
            V_BOOL(&to) = from.AsBool() != 0 ? VARIANT_TRUE : VARIANT_FALSE;
            return;
        case VarType::BStr: {
            const std::wstring text = Wide(from.AsString());
            V_VT(&to) = VT_BSTR;
            V_BSTR(&to) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
            if (V_BSTR(&to) == nullptr) {
                // The type is set back to empty before the throw, so that clearing the target
                // finds nothing to free.
                V_VT(&to) = VT_EMPTY;
                Fail(E_OUTOFMEMORY);
            }
            return;
        }
        case VarType::Dispatch: {
            // Only a ComObject has an IDispatch to pass on. For another kind of Dispatch, or for
            // null, the cast gives null and the call ends in a type mismatch error.
            const auto* object = dynamic_cast<const ComObject*>(from.AsObject());
            if (object == nullptr) Fail(DISP_E_TYPEMISMATCH);
            V_VT(&to) = VT_DISPATCH;
            V_DISPATCH(&to) = object->Interface();
            // This reference is the argument's own and balances the release in VariantClear.
            V_DISPATCH(&to)->AddRef();
            return;
        }
    }
}

// The source keeps what it owns: text is copied and an interface gets an extra reference, so the
// caller still clears it.
Variant FromVariant(VARIANT& from) {
    switch (V_VT(&from)) {
        case VT_EMPTY:
            return {};
        case VT_R8:
            return Variant::Double(V_R8(&from));
        case VT_DATE:
            return Variant::Date(V_DATE(&from));
        case VT_BOOL:
            return Variant::Bool(V_BOOL(&from) != VARIANT_FALSE);
        case VT_BSTR:
            return Variant::String(
                std::u16string(V_BSTR(&from), V_BSTR(&from) + SysStringLen(V_BSTR(&from))));
        case VT_DISPATCH:
            if (V_DISPATCH(&from) == nullptr) return {};
            V_DISPATCH(&from)->AddRef();
            return Variant::Object(std::make_shared<ComObject>(V_DISPATCH(&from)));
        default:
            break;
    }
    // Other numbers become the nearest of our types; anything else is read as text.
    ComVariant converted;
    // The order matters: a whole number that fits 32 bits stays an integer, while an unsigned
    // 3000000000 overflows VT_I4 and becomes a double.
    if (SUCCEEDED(VariantChangeType(&converted.value, &from, 0, VT_I4)))
        return Variant::Int32(V_I4(&converted.value));
    if (SUCCEEDED(VariantChangeType(&converted.value, &from, 0, VT_R8)))
        return Variant::Double(V_R8(&converted.value));
    if (SUCCEEDED(VariantChangeType(&converted.value, &from, 0, VT_BSTR)))
        return FromVariant(converted.value);
    return {};
}

}  // namespace

Variant SystemCreateObject(const std::u16string& progId) {
    const std::wstring name = Wide(progId);
    CLSID id{};
    HRESULT hr = CLSIDFromProgID(name.c_str(), &id);
    if (FAILED(hr)) Fail(hr, "(\"" + EncodeUtf8(progId) + "\")");
    IDispatch* dispatch = nullptr;
    hr = CoCreateInstance(id, nullptr, CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_SERVER, IID_IDispatch,
                          reinterpret_cast<void**>(&dispatch));
    if (FAILED(hr)) Fail(hr, "(\"" + EncodeUtf8(progId) + "\")");
    // The reference from CoCreateInstance passes to the ComObject, so it is not released here.
    return Variant::Object(std::make_shared<ComObject>(dispatch));
}

// The first conversion call only measures and the second fills the buffer. The byte count is
// passed explicitly, so no terminator is counted. Text that cannot be converted gives an empty
// string.
std::u16string AnsiToOleString(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return std::u16string(wide.begin(), wide.end());
}

// Gives the length of the longest prefix within maxBytes that does not split a character. The scan
// runs from the start because a trail byte can have the same value as a lead byte, so looking back
// from the cut could misjudge it.
size_t AnsiPrefixLength(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    if (GetACP() == CP_UTF8) return Utf8PrefixLength(text, maxBytes);
    // In a double-byte code page a lead byte and the byte after it are one character.
    size_t length = 0;
    while (length < text.size()) {
        const size_t step = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(text[length])) ? 2 : 1;
        // With characters of 1, 2 and 2 bytes and maxBytes 4, the length goes to 1, then 3, and
        // stops there as 5 is too long. The text is longer than maxBytes here, so a lead byte at
        // its very end also stops the loop.
        if (length + step > maxBytes) break;
        length += step;
    }
    return length;
}

}  // namespace platform::automation
