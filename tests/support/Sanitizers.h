#pragma once

// STATION_ADDRESS_SANITIZER is defined in a build with AddressSanitizer,
// whichever compiler made it: gcc says so with __SANITIZE_ADDRESS__, clang
// only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define STATION_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STATION_ADDRESS_SANITIZER 1
#endif
#endif

// STATION_THREAD_SANITIZER likewise in a build with ThreadSanitizer.
#if defined(__SANITIZE_THREAD__)
#define STATION_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define STATION_THREAD_SANITIZER 1
#endif
#endif
