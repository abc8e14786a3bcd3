// Calling into game code safely from platform code: what a component throws is logged with the
// component and the hook, and the caller goes on.
#pragma once

#include <exception>

namespace dh {
class Component;

namespace internal {
void ReportHookFailure(Component& c, const char* hook, const char* what);
}

template <typename F>
void SafeCall(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        internal::ReportHookFailure(c, hook, e.what());
    } catch (...) {
        internal::ReportHookFailure(c, hook, "unknown error");
    }
}

}  // namespace dh
