// The leak checker's rules for the graphics and sound drivers, in one place for every program
// that uses them: the game and the GL tests link this in.
// SDL and Mesa unload their GL libraries when the last context goes. The leak checker then
// cannot tell what they still held at exit and reports it as ours, and the thread-local storage
// of an unloaded library trips its scan of the threads. Keeping the libraries mapped avoids both.
// Without the address sanitizer this file is empty.

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

// The leak checker's walk of dynamic thread-local storage trips over what the GL libraries leave
// there; their thread-locals hold no memory of ours.
// Without that walk, what only thread-locals point at looks unowned: the loader's bookkeeping
// for the libraries kept below and SDL's per-thread error text. The sound server's client
// library keeps a little for the whole run, allocated where the game's sound starts.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0:print_suppressions=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:add_to_global_resize\nleak:_dl_\nleak:libSDL2\nleak:libpulse\n";
}

namespace {
[[gnu::constructor]] void keepGlLibrariesLoaded() {
    for (const char* name : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLdispatch.so.0", "libglapi.so.0"})
        dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
          "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
        if (dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) return;
}
}  // namespace
#endif
