#pragma once

// TESSVALE_UNDER_ASAN is defined in builds with AddressSanitizer, whose
// shadow memory makes address-space limits (RLIMIT_AS) unusable.
#if defined(__SANITIZE_ADDRESS__)
#define TESSVALE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESSVALE_UNDER_ASAN 1
#endif
#endif
