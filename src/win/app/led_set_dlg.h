#pragma once
// The lighting page: colour, mode, brightness and speed of the mouse's light.

#include "app/page_dlg.h"

namespace tarn::win {

class CLedSetDlg : public CPageDlg {
 public:
  explicit CLedSetDlg(PageServices& services);

 private:
  PageServices& services_;
};

}  // namespace tarn::win
