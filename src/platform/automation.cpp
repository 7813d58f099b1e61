// The calls every backend shares: a name lookup, then one invocation, both
// with the system default locale. The backends only serve the objects.
#include "platform/automation.h"

#include <string>

#include "platform/utf8.h"

namespace platform::automation {

namespace {

ObjectFactory CurrentFactory = nullptr;

// An empty field (or any variant that is not an object) has no member to
// call; the caller learns which call it was.
Dispatch& ObjectOf(const Variant& object, const char* verb, const std::u16string& name) {
    Dispatch* dispatch = object.AsObject();
    if (dispatch == nullptr)
        throw EOleException(DispETypeMismatch, {},
                            std::string("cannot ") + verb + " \"" + EncodeUtf8(name) +
                                "\": the variant holds no automation object");
    return *dispatch;
}

void Invoke(const Variant& object, const char* verb, const std::u16string& name, InvokeKind kind,
            const std::vector<Variant>& args, Variant* result) {
    Dispatch& dispatch = ObjectOf(object, verb, name);
    const DispId member = dispatch.GetIDOfName(name, LocaleSystemDefault);
    dispatch.Invoke(member, LocaleSystemDefault, kind, args, result);
}

}  // namespace

Variant CreateOleObject(const std::u16string& progId) {
    return CurrentFactory != nullptr ? CurrentFactory(progId) : SystemCreateObject(progId);
}

Variant Get(const Variant& object, const std::u16string& name, const std::vector<Variant>& args) {
    Variant result;
    Invoke(object, "get", name, InvokeKind::PropertyGet, args, &result);
    return result;
}

void Put(const Variant& object, const std::u16string& name, const Variant& value) {
    Invoke(object, "put", name, InvokeKind::PropertyPut, {value}, nullptr);
}

void Call(const Variant& object, const std::u16string& name, const std::vector<Variant>& args) {
    Invoke(object, "call", name, InvokeKind::Method, args, nullptr);
}

ObjectFactory SetObjectFactory(ObjectFactory factory) {
    const ObjectFactory previous = CurrentFactory;
    CurrentFactory = factory;
    return previous;
}

}  // namespace platform::automation
