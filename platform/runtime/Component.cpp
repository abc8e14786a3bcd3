// Component: enabling, named operations, timed calls and routines.
#include "platform/runtime/Component.h"

#include <charconv>
#include <cstdlib>
#include <cxxabi.h>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Singleton.h"
#include "platform/runtime/internal/RoutineScheduler.h"
#include "platform/runtime/internal/Scheduler.h"
#include "platform/runtime/internal/World.h"

namespace dh {

// Carries the parts of Component that need the runtime. Named operations live in the component's
// own list and are run through their stored thunks, while timed calls and routines are handed to
// the current Runtime, which keeps them with this component as owner. Starting either without a
// running game logs an error; cancelling or querying then quietly does nothing.
Component::Component() = default;
Component::~Component() = default;

// The copied operations act on the clone, because a thunk receives its component at call time. The
// object pointer, lifecycle flags and owned connections fall back to their defaults.
Component::Component(const Component& other) : enabled_(other.enabled_), ops_(other.ops_) {}

std::uint8_t Component::Passes() const { return internal::kAllPasses; }

void internal::LogSecondSingleton(std::string_view typeName) {
    LogError("A second ", typeName, " woke while one lives: the new one takes its place");
}

void Component::Own(Connection connection) {
    if (destroyed_) return;  // `connection` goes here, undoing what it holds
    owned_.push_back(std::move(connection));
}

// The flag changes before the world is told, so code reached from there already reads the new
// value. Setting the same value again notifies nobody.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_)
        if (internal::World* w = internal::CurrentWorld()) w->OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

bool Component::HasOperation(std::string_view name) const {
    for (auto& op : ops_)
        if (op.name == name) return true;
    return false;
}

// AddOp replaces an entry of the same name, so at most one matches. True means the name was found,
// not that the operation ran: "abc" for an int operation is logged by the thunk and still returns
// true.
bool Component::CallOperation(std::string_view name, std::string_view argument) {
    for (auto& op : ops_) {
        if (op.name == name) {
            op.thunk(*this, op.fn, argument);
            return true;
        }
    }
    LogError(TypeName(), " has no operation '", name, "' (on '", gameObject_ ? gameObject_->name : "", "')");
    return false;
}

namespace {
Runtime* RuntimeFor(const Component& c, std::string_view what) {
    Runtime* rt = Runtime::Current();
    if (!rt) LogError(c.TypeName(), ": ", what, " needs a running game");
    return rt;
}
}  // namespace

void Component::Invoke(std::string_view operation, float delaySeconds) {
    InvokeRepeating(operation, delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds, float repeatSeconds) {
    Runtime* rt = RuntimeFor(*this, "Invoke");
    if (!rt || destroyed_) return;
    // Checked now, so a misspelt name is reported at the request rather than when the call falls
    // due.
    if (!HasOperation(operation)) {
        LogError("Trying to Invoke method: ", TypeName(), ".", operation, " couldn't be called.");
        return;
    }
    // A negative delay counts as zero: at scaled time 10, a delay of 2.5 is due at 12.5 and one of
    // -1 at 10.
    double delay = delaySeconds > 0 ? delaySeconds : 0;
    rt->timedCalls().Schedule(*this, operation, rt->clock().time + delay, repeatSeconds > 0 ? repeatSeconds : 0);
}

void Component::CancelInvoke(std::string_view operation) {
    if (Runtime* rt = Runtime::Current()) rt->timedCalls().Cancel(*this, operation);
}

void Component::CancelInvoke() {
    if (Runtime* rt = Runtime::Current()) rt->timedCalls().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view operation) const {
    Runtime* rt = Runtime::Current();
    return rt && rt->timedCalls().Has(*this, operation);
}

RoutineId Component::StartCoroutine(Routine routine) {
    Runtime* rt = RuntimeFor(*this, "StartCoroutine");
    // The routine is destroyed here without any of its body having run, since it starts suspended;
    // the empty id tests false.
    if (!rt) return {};
    return rt->routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    if (Runtime* rt = Runtime::Current()) rt->routines().Stop(*this, id);
}

void Component::StopAllCoroutines() {
    if (Runtime* rt = Runtime::Current()) rt->routines().StopAll(*this);
}

namespace internal {

std::string Demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && out) ? out : mangled;
    // The demangler allocates its result with malloc, so it is freed here, after the copy into
    // name; freeing null is harmless.
    std::free(out);
    // "dh::GameManager" reads as "GameManager" in log lines.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

bool ParseIntArg(std::string_view text, int& out) {
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed: "12" passes, "12px" fails although out already holds 12.
    // Empty text fails too, so the thunks skip parsing for it and keep their default.
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

bool ParseFloatArg(std::string_view text, float& out) {
    auto res = std::from_chars(text.data(), text.data() + text.size(), out);
    return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

bool ParseBoolArg(std::string_view text, bool& out) {
    if (text == "true" || text == "True" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "False" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

void LogBadArgument(const Component& c, std::string_view type, std::string_view arg) {
    LogError(c.TypeName(), ": argument '", arg, "' is not a ", type);
}

}  // namespace internal
}  // namespace dh
