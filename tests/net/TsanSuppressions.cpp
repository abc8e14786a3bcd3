// The loopback test server is a prebuilt library that ThreadSanitizer cannot see into: its own
// atomics and reference counts are invisible, so its threads look unsynchronised to each other. Races
// reported inside it are its internals, not ours; everything of ours stays checked.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() { return "race:libcpp-httplib.so\n"; }
