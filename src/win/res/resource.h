// Resource ids of the program: dialogs, pictures and icons. Included by the .rc and by C++.
#pragma once

// Dialog templates.
#define IDD_MAIN 102
#define IDD_BUTTON_PAGE 132
#define IDD_PERFORMANCE_PAGE 136
#define IDD_LIGHTING_PAGE 140
#define IDD_INFO_BOX 150
#define IDD_PROGRESS 151
#define IDD_MACRO_PAGE 157
#define IDD_COMBO 158
#define IDD_MACRO_PICKER 162

// Controls inside templates.
#define IDC_LOOP_EDIT 1001
#define IDC_VALUE_EDIT 1002

// Icons.
#define IDI_MAIN 128
#define IDI_TRAY_EXIT 152
#define IDI_TRAY_CONFIG 153

// Skin pictures: normal, hover, pressed of each window.
#define IDB_MAIN_PRESSED 129
#define IDB_MAIN_NORMAL 130
#define IDB_MAIN_HOVER 131
#define IDB_BUTTON_PAGE_HOVER 133
#define IDB_BUTTON_PAGE_PRESSED 134
#define IDB_BUTTON_PAGE_NORMAL 135
#define IDB_PERFORMANCE_HOVER 137
#define IDB_PERFORMANCE_PRESSED 138
#define IDB_PERFORMANCE_NORMAL 139
#define IDB_LIGHTING_HOVER 141
#define IDB_LIGHTING_PRESSED 142
#define IDB_LIGHTING_NORMAL 143
#define IDB_INFO_ONE_HOVER 144
#define IDB_INFO_TWO_PRESSED 145
#define IDB_INFO_ONE_PRESSED 146
#define IDB_INFO_TWO_NORMAL 147
#define IDB_INFO_ONE_NORMAL 148
#define IDB_INFO_TWO_HOVER 149
#define IDB_MACRO_PAGE_HOVER 154
#define IDB_MACRO_PAGE_PRESSED 155
#define IDB_MACRO_PAGE_NORMAL 156
#define IDB_COMBO_HOVER 159
#define IDB_COMBO_PRESSED 160
#define IDB_COMBO_NORMAL 161
#define IDB_PICKER_HOVER 163
#define IDB_PICKER_PRESSED 164
#define IDB_PICKER_NORMAL 165

// Event icons of the macro lists, normal and selected, with transparency (event_icons.h orders them).
#define IDB_EVENT_UP_NORMAL 166
#define IDB_EVENT_UP_SELECTED 167
#define IDB_EVENT_DOWN_NORMAL 168
#define IDB_EVENT_DOWN_SELECTED 169
#define IDB_EVENT_DELAY_NORMAL 170
#define IDB_EVENT_DELAY_SELECTED 171
