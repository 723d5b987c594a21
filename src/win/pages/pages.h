#pragma once
// The main window's four pages.

#include "win/buttons/button_page.h"
#include "win/macros/macro_page.h"
#include "win/pages/lighting_page.h"
#include "win/pages/performance_page.h"
