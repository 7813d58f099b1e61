// A recording automation server. While a RecordingServer exists,
// CreateOleObject makes its objects instead of the system's: every object
// creation, get, put, call and release is written to a log, one line each,
// with member names, arguments in order and their types. Any get returns a
// new object named after the path that reached it ("Excel.Workbooks.Item(1)").
// It can be told to fail the creation, the n-th invocation, or the lookup of
// a member name.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "platform/utf8.h"

namespace halvane_test {

namespace automation = platform::automation;

// The log line of an argument: its type and its value.
inline std::string Describe(const automation::Variant& value) {
    using automation::VarType;
    std::ostringstream out;
    out.precision(15);
    switch (value.Type()) {
        case VarType::Empty:
            out << "EMPTY";
            break;
        case VarType::I4:
            out << "I4 " << value.AsInt32();
            break;
        case VarType::R8:
            out << "R8 " << value.AsDouble();
            break;
        case VarType::Date:
            out << "DATE " << value.AsDouble();
            break;
        case VarType::BStr:
            out << "BSTR \"" << EncodeUtf8(value.AsString()) << '"';
            break;
        case VarType::Bool:
            out << "BOOL " << value.AsBool();
            break;
        case VarType::Dispatch:
            out << "DISPATCH";
            break;
    }
    return out.str();
}

class RecordingServer {
public:
    // One invocation as the server received it.
    struct Invocation {
        std::string object;
        automation::InvokeKind kind;
        std::u16string member;
        std::vector<automation::Variant> args;
        uint32_t lookupLocale, invokeLocale;
        bool resultWanted;
    };

    RecordingServer() : state_(std::make_shared<State>()) {
        current_ = this;
        previous_ = automation::SetObjectFactory(&Create);
    }
    ~RecordingServer() {
        automation::SetObjectFactory(previous_);
        current_ = nullptr;
    }
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    // Lines such as: create "Excel.Application", Excel get Workbooks(),
    // Excel.Workbooks get Item(I4 1), Excel put Visible = BOOL -1,
    // Excel call Quit(), release Excel.
    const std::vector<std::string>& Log() const { return state_->log; }
    const std::vector<Invocation>& Invocations() const { return state_->invocations; }
    void ClearLog() {
        state_->log.clear();
        state_->invocations.clear();
    }

    // The creation fails with the system's text for an unregistered class.
    void FailCreation(std::string text) { state_->failCreation = std::move(text); }
    // The n-th invocation from now (1 = the next) raises the server's error.
    void FailInvocation(size_t n, std::string text) {
        state_->failAt = state_->invocations.size() + n;
        state_->failText = std::move(text);
    }
    // The objects have no member of that name.
    void WithoutMember(std::u16string name) { state_->missing.insert(std::move(name)); }

    static constexpr const char* Source = "Recording";

private:
    struct State {
        std::vector<std::string> log;
        std::vector<Invocation> invocations;
        std::string failCreation;
        size_t failAt = 0;
        std::string failText;
        std::set<std::u16string> missing;
    };

    class Object final : public automation::Dispatch {
    public:
        Object(std::shared_ptr<State> state, std::string path)
            : state_(std::move(state)), path_(std::move(path)) {}
        ~Object() override { state_->log.push_back("release " + path_); }

        automation::DispId GetIDOfName(const std::u16string& name, uint32_t locale) override {
            if (state_->missing.count(name) != 0)
                throw automation::EOleException(automation::DispEUnknownName, Source, "Unknown name.");
            names_.push_back({name, locale});
            return static_cast<automation::DispId>(names_.size() - 1);
        }

        void Invoke(automation::DispId member, uint32_t locale, automation::InvokeKind kind,
                    const std::vector<automation::Variant>& args, automation::Variant* result) override {
            const Name& name = names_.at(static_cast<size_t>(member));
            state_->invocations.push_back(
                {path_, kind, name.text, args, name.locale, locale, result != nullptr});
            std::string arguments;
            for (const auto& arg : args) arguments += (arguments.empty() ? "" : ", ") + Describe(arg);
            const std::string memberText = EncodeUtf8(name.text);
            std::string line = path_;
            switch (kind) {
                case automation::InvokeKind::PropertyGet:
                    line += " get " + memberText + "(" + arguments + ")";
                    break;
                case automation::InvokeKind::PropertyPut:
                    line += " put " + memberText + " = " + arguments;
                    break;
                case automation::InvokeKind::Method:
                    line += " call " + memberText + "(" + arguments + ")";
                    break;
            }
            state_->log.push_back(line);
            if (state_->invocations.size() == state_->failAt)
                throw automation::EOleException(automation::DispEException, Source, state_->failText);
            if (kind == automation::InvokeKind::PropertyGet && result != nullptr) {
                std::string path = path_ + "." + memberText;
                if (!args.empty()) {
                    std::string values;
                    for (const auto& arg : args)
                        values +=
                            (values.empty() ? "" : ",") +
                            (arg.Type() == automation::VarType::I4 ? std::to_string(arg.AsInt32()) : "?");
                    path += "(" + values + ")";
                }
                *result = automation::Variant::Object(std::make_shared<Object>(state_, path));
            }
        }

    private:
        struct Name {
            std::u16string text;
            uint32_t locale;
        };
        std::shared_ptr<State> state_;
        std::string path_;
        std::vector<Name> names_;
    };

    static automation::Variant Create(const std::u16string& progId) {
        State& state = *current_->state_;
        state.log.push_back("create \"" + EncodeUtf8(progId) + "\"");
        if (!state.failCreation.empty())
            throw automation::EOleException(automation::CoEClassString, {}, state.failCreation);
        return automation::Variant::Object(std::make_shared<Object>(current_->state_, "Excel"));
    }

    static inline RecordingServer* current_ = nullptr;
    std::shared_ptr<State> state_;
    automation::ObjectFactory previous_ = nullptr;
};

}  // namespace halvane_test
