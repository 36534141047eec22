#include "about.h"
#include "resources/resource.h"

BOOL CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_COMMAND) return FALSE;  // WM_INITDIALOG too: the platform gives no control the focus
  switch (LOWORD(wParam)) {
    case IDOK:     EndDialog(dialog, DIALOG_RESULT_OK); break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    default:       break;
  }
  return TRUE;
}
