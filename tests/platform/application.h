#pragma once

// The platform test program's application object. It is made on first need
// (text needs one) and destroyed when the tests end, so that a test of what
// happens without an application can run in a process that has none.
void EnsureApplication();
