/*
 * Makes the lighting page from its dialog resource and normal picture.
 */
#include "app/led_set_dlg.h"

#include "resource.h"

namespace tarn::win {

CLedSetDlg::CLedSetDlg(PageServices& services) : CPageDlg(IDD_LIGHTING_PAGE, IDB_LIGHTING_NORMAL), services_(services) {}

}  // namespace tarn::win
