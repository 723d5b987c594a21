#pragma once
// The main window's four pages.

#include "app/adv_dlg.h"
#include "app/button_dlg.h"
#include "app/led_set_dlg.h"
#include "app/macro_dlg.h"
