// Mesa unloads its software driver when the last GL context goes. The leak checker then cannot
// tell what the driver still held at exit and reports it as ours; keeping the driver mapped
// leaves those allocations reachable.

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {
[[gnu::constructor]] void keepGlDriverLoaded() {
    for (const char* path :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
          "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
        if (dlopen(path, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) return;
}
}  // namespace
#endif
