/*
 * Opens the shared library at run time and fills a table of function pointers, through which
 * callers then make their libcurl calls. get() does all the work once, whichever thread comes
 * first, and leaves either a full table or a reason in loadError. Both are written only inside the
 * once block, so later calls read them without a lock.
 */
#include "services/analytics/sdk/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace services {

namespace {

// The name the library has carried since its interface last broke.
constexpr const char* kLibraryName = "libcurl.so.4";

// The header supplies only the types, so the pointer type F comes from the field being filled and
// no link to libcurl is needed.
template <typename F>
bool resolve(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out) error = std::string(kLibraryName) + " has no " + name;
    return out != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::get(std::string& error) {
    static CurlLibrary library;
    static std::string loadError;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            loadError = std::string("cannot load ") + kLibraryName + (why ? std::string(": ") + why : "");
            return;
        }
        decltype(&curl_global_init) globalInit = nullptr;
        CurlLibrary& l = library;
        // Stops at the first missing name, which is the one reported. The start function stays a
        // local because it is called once, and only after easyStrerror is there to explain a
        // failure.
        if (!resolve(handle, "curl_global_init", globalInit, loadError) ||
            !resolve(handle, "curl_easy_init", l.easyInit, loadError) ||
            !resolve(handle, "curl_easy_setopt", l.easySetopt, loadError) ||
            !resolve(handle, "curl_easy_perform", l.easyPerform, loadError) ||
            !resolve(handle, "curl_easy_getinfo", l.easyGetinfo, loadError) ||
            !resolve(handle, "curl_easy_cleanup", l.easyCleanup, loadError) ||
            !resolve(handle, "curl_easy_strerror", l.easyStrerror, loadError) ||
            !resolve(handle, "curl_slist_append", l.slistAppend, loadError) ||
            !resolve(handle, "curl_slist_free_all", l.slistFreeAll, loadError))
            return;
        if (CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
            loadError = std::string(kLibraryName) + " does not start: " + l.easyStrerror(code);
    });
    if (!loadError.empty()) {
        error = loadError;
        return nullptr;
    }
    return &library;
}

}  // namespace services
