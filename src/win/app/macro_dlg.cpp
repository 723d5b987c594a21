#include "app/macro_dlg.h"

#include "resource.h"

namespace tarn::win {

CMacroDlg::CMacroDlg(PageServices& services) : CPageDlg(IDD_MACRO_PAGE, IDB_MACRO_PAGE_NORMAL), services_(services) {}

BOOL CMacroDlg::OnInitDialog() {
  // The loop-count and value edits stay hidden until the macro list places them.
  for (int id : {IDC_LOOP_EDIT, IDC_VALUE_EDIT}) {
    if (HWND edit = GetDlgItem(id)) ::ShowWindow(edit, SW_HIDE);
  }
  return TRUE;
}

}  // namespace tarn::win
