// How long the configuration dialog takes to open with 50 and with 5,000 category
// files beside the module: from the call until the dialog is shown and waits for the user.
#include "frame/screensaver.h"
#include "resources/resource.h"
#include "tests/support.h"
#include <algorithm>
#include <stdio.h>

namespace {

HWND OpenedDialog;
LARGE_INTEGER OpenedAt;
LRESULT Listed;

// The dialog's loop tells its owner when it first goes idle, right after showing it.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && !OpenedDialog) {
    QueryPerformanceCounter(&OpenedAt);
    OpenedDialog = reinterpret_cast<HWND>(lParam);
    EndDialog(OpenedDialog, IDCANCEL);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateOwner() {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = OwnerProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "VerboluxBenchOwner";
  RegisterClassA(&windowClass);
  return CreateWindowExA(0, windowClass.lpszClassName, "Owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         windowClass.hInstance, nullptr);
}

// The module's own procedure; the list is counted while the dialog is there.
INT_PTR CALLBACK CountedDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  INT_PTR result = ScreenSaverConfigureDialog(dialog, message, wParam, lParam);
  if (message == WM_INITDIALOG) Listed = SendDlgItemMessageA(dialog, IDC_CATEGORIES, LB_GETCOUNT, 0, 0);
  return result;
}

// Milliseconds until the dialog waited for the user, or -1 when it did not open with every file listed.
double OpenOnce(const ModuleFolder& folder, HWND owner, int files) {
  OpenedDialog = nullptr;
  Listed = -1;
  LARGE_INTEGER frequency, start;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  DialogBoxParamA(folder.Module(), MAKEINTRESOURCEA(IDD_CONFIGURE), owner, CountedDialog, 0);
  if (!OpenedDialog || Listed != files) return -1;
  return 1000.0 * static_cast<double>(OpenedAt.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double MedianOpening(int files, int runs, HWND owner) {
  ModuleFolder folder;
  for (int i = 0; i < files; ++i) {
    char name[16];
    snprintf(name, sizeof name, "Category%05d", i);
    folder.WriteCategory(name, "A quotation|Someone\r\n");
  }
  SettingsFile settings("[Settings]\r\nCategory00000=Yes\r\n");
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    double milliseconds = OpenOnce(folder, owner, files);
    if (milliseconds < 0) {
      fprintf(stderr, "the dialog did not open with %d categories listed (%ld)\n", files, static_cast<long>(Listed));
      return -1;
    }
    times.push_back(milliseconds);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? atoi(argv[1]) : 9;
  if (runs < 1) runs = 1;
  HWND owner = CreateOwner();
  double few = MedianOpening(50, runs, owner);
  double many = MedianOpening(5000, runs, owner);
  DestroyWindow(owner);
  if (few <= 0 || many <= 0) return 1;
  printf("The configuration dialog opens (median of %d runs):\n", runs);
  printf("  with 50 category files     %8.1f ms\n", few);
  printf("  with 5,000 category files  %8.1f ms\n", many);
  printf("  ratio                      %8.1f\n", many / few);
  return 0;
}
