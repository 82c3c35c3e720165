#pragma once

#include "platform/test_desktop.h"

// The test programs' application object, made on first need.
inline void EnsureApplication()
{
    EnsureTestApplication();
}
