// Fontconfig (under cairo's text, in the review spectrogram) keeps its caches
// until exit, which LeakSanitizer reports. The suppression list in
// tests/sanitizer does not reach discovered test cases (their environment
// is cut to its first entry), so the test program carries this one itself.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
