#include "about.h"
#include "resources/resource.h"

static void EndOnCommand(HWND dialog, WORD command) {
  switch (command) {
    case IDOK:     EndDialog(dialog, DialogResultOk); break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;  // Escape, and the close box through the dialog manager
    default:       break;
  }
}

BOOL CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_COMMAND:
      EndOnCommand(dialog, LOWORD(wParam));
      return TRUE;
    default:
      return FALSE;  // WM_INITDIALOG too: the platform gives no control the focus
  }
}
