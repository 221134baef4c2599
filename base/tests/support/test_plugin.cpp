// A library the crash tests' child loads after its crash handler is in place, as a plug-in would
// be: calling "crashInPlugin" writes through a null pointer inside this library.
extern "C" {

// Read at the time of the call, so the compiler keeps a real store through it.
int* volatile pluginTarget = nullptr;

__attribute__((noinline, visibility("default"))) void crashInPlugin() { *pluginTarget = 1; }

}
