/*
 * Makes the performance page from its dialog resource and normal picture.
 */
#include "app/adv_dlg.h"

#include "resource.h"

namespace tarn::win {

CADVDlg::CADVDlg(PageServices& services) : CPageDlg(IDD_PERFORMANCE_PAGE, IDB_PERFORMANCE_NORMAL), services_(services) {}

}  // namespace tarn::win
