// Under ThreadSanitizer only: the runner's document host runs on a prebuilt HTTP server library that
// the sanitizer cannot see into, so its own atomics and reference counts look unsynchronised to it.
// Races reported inside that library are its internals; everything of ours stays checked.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
