/*
 * Makes the button page from its dialog resource and normal picture.
 */
#include "app/button_dlg.h"

#include "resource.h"

namespace tarn::win {

CButtonDlg::CButtonDlg(PageServices& services) : CPageDlg(IDD_BUTTON_PAGE, IDB_BUTTON_PAGE_NORMAL), services_(services) {}

}  // namespace tarn::win
