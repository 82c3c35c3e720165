#pragma once

// The filter's hot loops are compiled for AVX-512, for AVX2 and for the
// x86-64 baseline, and the processor picks one when the program loads. All
// give the same results: the loops do integer arithmetic and correctly
// rounded double division and square roots, and never contract a multiply
// and an add. The sanitizer build compiles the baseline alone
// (TESSVALE_NO_VECTOR_CLONES), so that the tests cover it too. Clang (the
// fuzzing build's compiler) names the clones of a function apart from the
// plain declaration that callers in other files see, so it gets the
// baseline alone as well.
#if defined(__x86_64__) && defined(__has_attribute) && !defined(__clang__) && !defined(TESSVALE_NO_VECTOR_CLONES)
#if __has_attribute(target_clones)
#define TESSVALE_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
#endif
#ifndef TESSVALE_VECTOR_CLONES
#define TESSVALE_VECTOR_CLONES
#endif
