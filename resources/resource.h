// Every resource id of the module, named once.
#pragma once

#define IDS_DESCRIPTION 1

#define IDD_ABOUT 115
#define IDD_CONFIGURE 2003

#define IDC_SPEEDS 1025
#define IDC_SELECT_FONT 1029
#define IDC_CATEGORIES 1030
#define IDC_ABOUT 1031
#define IDC_START_AT_RANDOM 1032

// The icon group's name is a string, as the system's display settings expect.
#define IDI_SAVER "SSAVERICON"
