#pragma once
// libcurl, loaded by the uploader when it first has events to send rather than linked into the
// game: with the TLS, name-lookup and login libraries it pulls in, it costs a game that never
// uploads (no collector set) some 6 MB of memory and dozens of libraries to load at start.

#include <curl/curl.h>

#include <string>

namespace services {

struct CurlLibrary {
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

    // The library, loaded and set up by the first call, from any thread; nullptr, with the
    // reason in `error`, when it cannot be (the answer is the same on every later call).
    static const CurlLibrary* get(std::string& error);
};

}  // namespace services
